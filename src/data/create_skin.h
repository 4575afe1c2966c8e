// One body look: the eight body-part pictures the character look puts on the
// renderers of the same names. Designer data, read-only at run time.
#pragma once

#include <string>

#include "data/asset_ref.h"

namespace data {

struct CreateSkin {
  int id = 0;  // the skin's number; the profile's owned skins and worn skin store it
  std::string name = "Stupid name";
  SpriteRef head, body, leftArm, leftLeg, leftLeg2, rightArm, rightLeg, rightLeg2;
};

}  // namespace data
