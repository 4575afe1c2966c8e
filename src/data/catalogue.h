// The designer catalogue: every target kind, shop item, skin, colour and
// upgrade track, in the designer's order. Read from the JSON files under
// assets/catalogue/ (format in assets/catalogue/README.md).
//
// Bad data never stops the game: a file that is missing or not JSON leaves its
// lists empty, an entry that is not an object is skipped, a field of the wrong
// form keeps its default. Each problem is logged as an error naming the file,
// the entry (list, position and id or name) and the field.
#pragma once

#include <string_view>
#include <vector>

#include "data/create_color.h"
#include "data/create_items.h"
#include "data/create_object.h"
#include "data/create_skin.h"
#include "data/create_status.h"

namespace data {

struct Catalogue {
  std::vector<CreateObject> listObject;   // target kinds
  std::vector<CreateItems> listItem;      // hats
  std::vector<CreateItems> listGloves;    // gloves
  std::vector<CreateItems> listTatoo;     // tattoos
  std::vector<CreateItems> listSkinShop;  // shop entries of the skins
  std::vector<CreateSkin> listSkin;       // body looks
  std::vector<CreateColor> listColor;     // body colours, by position
  CreateStatus statusTimer;               // the "Timer" track
  CreateStatus statusBody;                // the "Body" track
};

// The catalogue files, relative to an asset root, in the order they are read.
inline constexpr std::string_view kCatalogueFiles[] = {"catalogue/targets.json", "catalogue/items.json",
                                                       "catalogue/skins.json", "catalogue/colors.json",
                                                       "catalogue/tracks.json"};

// Reads every catalogue file found through the asset roots; a missing file is
// an error and leaves its lists empty. Finally checks the numbering rules the
// progress rules rely on (warnings).
Catalogue LoadCatalogue();
// The catalogue of this run, loaded on first use: the files do not change
// while the game runs, so every scene load shares one reading.
const Catalogue& SharedCatalogue();
// Forgets the shared catalogue so that the next use reads the files again (tests).
void ResetSharedCatalogue();
// Makes `catalogue` the shared catalogue of this run (tests, fuzzing).
void SetSharedCatalogue(Catalogue catalogue);

// Reads the JSON text of one catalogue file into `out`. `file` is the file's
// path relative to an asset root; its name decides which lists the text fills
// ("catalogue/items.json" fills the four item lists). False when the text is
// not JSON or the file is not a catalogue file.
bool ReadCatalogueText(std::string_view file, std::string_view text, Catalogue& out);
// Logs a warning for each numbering rule of the catalogue that does not hold:
// a colour's index equals its position, a skin with id 0 exists, each track
// has a level, items sit in the list of their kind.
void CheckCatalogue(const Catalogue& catalogue);

}  // namespace data
