// The player's possessions and progress: coins, upgrade levels, owned and worn
// items, the daily-reward step and the version text of the last load. Saved
// field by field in this order (data/save_layout.h).
#pragma once

#include <optional>
#include <string>

#include "data/id_list.h"

namespace data {

struct MyData {
  int gold = 0;        // coins
  int goldVideo = 0;   // video coins
  int levelTimer = 0;  // level of the "Timer" upgrade track
  int levelBody = 0;   // level of the "Body" upgrade track
  // The application's version text at the last load that found it different;
  // none until the first such load.
  std::optional<std::string> version;
  IdList listHatAva;     // owned hats, in the order they were obtained
  IdList listSkinAva;    // owned skins
  IdList listGlovesAva;  // owned gloves
  IdList listTatooAva;   // owned tattoos
  int selectHat = 0;     // worn hat (0: none)
  int selectSkin = 0;    // worn skin (0: default look)
  int selectGloves = 0;  // worn gloves (0: none)
  int selectTatoo = 0;   // worn tattoo (0: none)
  int selectColor = 0;   // index of the body colour
  int currentDay = 0;    // step of the daily reward, 0 to 8

  // Makes id 0 of every kind owned: each empty owned list gets 0, in the order
  // hats, skins, tattoos, gloves. Lists that hold ids are left alone.
  void Init();

  friend bool operator==(const MyData&, const MyData&) = default;
};

}  // namespace data
