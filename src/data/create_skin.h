// One body look: the eight body-part pictures the character look puts on the
// renderers of the same names, and for each part an optional clothes layer
// (trunks, boots, hair, eyes) drawn over it. The body colour tints the parts
// and never the clothes layers, so a skin that can be tinted keeps the
// tintable skin in the part pictures and everything else in the layers.
// Designer data, read-only at run time.
#pragma once

#include <string>

#include "data/asset_ref.h"

namespace data {

struct CreateSkin {
  int id = 0;  // the skin's number; the profile's owned skins and worn skin store it
  std::string name = "Stupid name";
  SpriteRef head, body, leftArm, leftLeg, leftLeg2, rightArm, rightLeg, rightLeg2;
  // Drawn over the part of the same name, untinted; empty: nothing over it.
  SpriteRef headClothes, bodyClothes, leftArmClothes, leftLegClothes, leftLeg2Clothes, rightArmClothes,
      rightLegClothes, rightLeg2Clothes;
};

}  // namespace data
