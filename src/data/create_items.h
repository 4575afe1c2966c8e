// One shop item: a hat, a pair of gloves, a tattoo or the shop entry of a skin.
// Designer data, read-only at run time; the defaults are those of a record the
// designer has not edited.
#pragma once

#include <string>

#include "data/asset_ref.h"
#include "engine/math.h"

namespace data {

// The video-coin price that marks an item as not for sale, whatever its coin price.
inline constexpr int kNotForSale = 9999;

struct CreateItems {
  int id = 0;                        // number within its kind; the profile stores it
  std::string name = "Stupid name";  // title on the buy panel
  SpriteRef sprite;                  // shop button and buy panel; worn picture of hats and tattoos
  int price = 9999;                  // price in coins
  int priceVideo = kNotForSale;      // price in video coins
  engine::Vec2 pos1;                 // where a worn hat or tattoo sits on the character
  float rot1 = 0;                    // rotation of a worn hat or tattoo, degrees
  engine::Vec2 sizeUI;               // picture size on the shop button
  engine::Vec2 sizeUIonPanel;        // picture size on the buy panel
  bool bothSide = false;             // hats only: handed to the character look when worn
  std::string type = "Hat";          // "Hat", "Gloves", "Tatoo" or "Skin": the owned list it adds to
  SpriteRef sprite1;                 // gloves only: left hand
  SpriteRef sprite2;                 // gloves only: right hand
};

}  // namespace data
