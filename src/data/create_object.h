// One kind of target column: its pictures, geometry, strike table and
// backdrop. Designer data, read-only at run time; the gameplay scene picks one
// of the catalogue's kinds at random on every load.
#pragma once

#include <string>
#include <vector>

#include "data/animation_info.h"
#include "data/asset_ref.h"
#include "engine/math.h"

namespace data {

struct CreateObject {
  std::string name = "Stupid name";
  std::vector<SpriteRef> sprite;  // piece pictures, one chosen at random per piece
  engine::Vec2 spriteSize;        // local scale of each piece's picture
  engine::Vec2 widthAheight;      // x: column width; y: distance between two slots
  engine::Vec2 coinPos;           // x: a coin stands half of it beside the top piece
  float basePos = 0;              // height of slot 0
  int posWea = 0;                 // slots every weapon and coin drops per strike
  int numberObject = 0;           // number of pieces (and of spare weapons)
  TemplateRef effectHit;          // burst shown where a strike lands
  AnimationInfo posHit;           // strike table handed to the boxer
  std::vector<engine::Vec2> hitForce;  // only its length is read: slots knocked clear per strike
  engine::Vec2 posPlay;           // where the boxer stands on the right; (-x, y) on the left
  engine::Vec2 sizeShadow;        // scale of the shadow
  float posShadow = 0;            // distance of the shadow below basePos
  engine::Color colorTop = engine::Color::Clear();  // tint of the upper backdrop
  engine::Color colorBot = engine::Color::Clear();  // tint of the lower backdrop
  SpriteRef BG;                   // background picture
};

}  // namespace data
