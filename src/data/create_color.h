// One body colour. Designer data, read-only at run time; the profile stores a
// colour by its position in the catalogue's colour list, which `index` repeats.
#pragma once

#include "engine/math.h"

namespace data {

struct CreateColor {
  int index = 0;                              // the colour's number: its position in the list
  bool isLight = false;                       // true: a tattoo is drawn black over it; false: white
  engine::Color myColor = engine::Color::Clear();  // tint of the body-part pictures
};

}  // namespace data
