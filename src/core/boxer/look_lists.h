// The catalogue lists a character look reads: hats, gloves, tattoos, skins and
// colours, viewed in the designer's order. Both the data manager of a scene
// and the shared catalogue can be viewed this way, so the look of the player's
// boxer and the looks of the contact sheet are made by the same code.
#pragma once

#include <span>

#include "data/catalogue.h"
#include "data/game_manager_data.h"

namespace core {

struct LookLists {
  std::span<const data::CreateItems> listItem;    // hats
  std::span<const data::CreateItems> listGloves;
  std::span<const data::CreateItems> listTatoo;
  std::span<const data::CreateSkin> listSkin;
  std::span<const data::CreateColor> listColor;  // by position

  // The lists of a scene's data manager.
  static LookLists Of(const data::GameManagerData& store);
  // The lists of a catalogue.
  static LookLists Of(const data::Catalogue& catalogue);
};

}  // namespace core
