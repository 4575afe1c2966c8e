// The contact sheet scene "Kit": every sprite of the art folders, page after
// page in a grid of labelled cells, then the dressed boxers (every skin with
// a hat, gloves and a tattoo in several body colours) and the colour list.
// Pages turn by themselves every kKitFramesPerPage frames, so a headless run
// with screenshots at a frame inside each page captures the whole kit:
//   knockout --headless --scene Kit --frames 240 --screenshot-at 15:p1.png ...
// The run's summary reports the number of pages ("kitPages") and sprites
// ("kitSprites").
#pragma once

#include <string>
#include <vector>

namespace demo {

// Frames each page stays on screen; page p shows in frames p*K … p*K + K - 1.
inline constexpr int kKitFramesPerPage = 30;
// Sprite cells per page of the sprite sheets.
inline constexpr int kKitColumns = 5;
inline constexpr int kKitRows = 7;
// Skins shown on one page of dressed boxers, one skin per row.
inline constexpr int kKitSkinsPerPage = 3;
// Body colours (and outfits) shown per skin.
inline constexpr int kKitLooksPerSkin = 3;

// The id ("fx/coin") of every .svg file under the art folder of each asset
// root, each id once, grouped by folder (its own files before its subfolders)
// and sorted by name within a folder.
std::vector<std::string> KitSpriteIds();

// Registers the scene builder under the name "Kit".
void RegisterKit();

}  // namespace demo
