/*
 * Turns the JSON files of the catalogue into one Catalogue and keeps a single shared copy of it.
 * LoadCatalogue reads each file's text and hands it to ReadCatalogueText, which picks a FileKind
 * by file name; that kind's function fills the lists through TopList and TopTrack, and these use
 * one Read function per kind of record. Faults are logged and reading goes on, so an unreadable
 * file costs only its own lists. CheckCatalogue runs last, because it judges the finished lists,
 * and it only warns. The shared-catalogue functions all work on the one pointer in SharedSlot.
 */
#include "data/catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "data/record_fields.h"
#include "engine/json_text.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace data {
namespace {
using nlohmann::json;

// The values a record may hold. Every number of the catalogue has a range: a
// value outside it is reported and clamped, never used as is, since the
// column, the bar and the shop index lists and size objects by these values.
using Range = RecordFields::Range;
// Slots of a column: enough for any screen, small enough that a scene load
// builds the pieces and their spare weapons in a moment.
constexpr int kMaxSlots = 100;
// One catalogue file: far above what a thousand entries of each list take.
constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
constexpr int kMaxId = 9999;                 // item, skin and level numbers
// GameManagerData limits the colour selection with its own 99 (kColorBound), so the two limits
// belong together.
constexpr int kMaxColour = 99;               // a colour selection is 0 to 99
// Must stay at or above kNotForSale (9999), or that mark would be clamped into an ordinary price.
// Two prices at this limit still add up to less than INT_MAX.
constexpr int kMaxPrice = 1'000'000'000;     // coins and video coins
constexpr Range kWorld{-50, 50};             // world positions and offsets
constexpr Range kScale{-10, 10};             // local scales (negative mirrors)
constexpr Range kLocal{-10, 10};             // positions on the character
constexpr Range kUiSize{0, 2048};            // sizes on the 720x1280 interface
constexpr Range kDegrees{-360, 360};
constexpr Range kPercent{0, 100};
constexpr Range kVelocity{-1000, 1000};

using Fields = RecordFields;

// The strike table does not hold the column's size, so the caller passes it in: with 10 slots,
// hitTo may be 0 to 9.
void ReadAnimationInfo(Fields& f, AnimationInfo& r, int slots) {
  f.String("name", r.name);
  // A strike hits a slot of the column.
  f.Records<AnimInfo>("anim", r.anim, [slots](Fields& a, AnimInfo& info) {
    a.Int("hitTo", info.hitTo, 0, slots - 1);
    a.Finish({"hitTo"});
  });
  f.Finish({"name", "anim"});
}

void ReadCreateObject(Fields& f, CreateObject& r) {
  f.String("name", r.name);
  f.SpriteList("sprite", r.sprite);
  f.Vector("spriteSize", r.spriteSize, kScale);
  f.Vector("widthAheight", r.widthAheight, {0, 20}, {0, 10});
  f.Vector("coinPos", r.coinPos, kWorld);
  f.Float("basePos", r.basePos, kWorld);
  // The slot count comes first: the drop and the strike table are slots of it.
  f.Int("numberObject", r.numberObject, 1, kMaxSlots);
  // With numberObject 10 this allows 1 to 10, and hitForce below may hold up to 11 entries.
  f.Int("posWea", r.posWea, 1, r.numberObject);
  f.String("effectHit", r.effectHit);
  f.Record("posHit", r.posHit, [&r](Fields& p, AnimationInfo& info) { ReadAnimationInfo(p, info, r.numberObject); });
  // A strike clears the slots from one below the struck one: more than the
  // column's slots and one would clear nothing more.
  f.VectorList("hitForce", r.hitForce, kVelocity, static_cast<std::size_t>(r.numberObject) + 1);
  f.Vector("posPlay", r.posPlay, kWorld);
  f.Vector("sizeShadow", r.sizeShadow, kScale);
  f.Float("posShadow", r.posShadow, kWorld);
  f.Colour("colorTop", r.colorTop);
  f.Colour("colorBot", r.colorBot);
  f.Sprite("BG", r.BG);
  // Each key read above is named here again; a new field needs both its read and its name in this
  // list.
  f.Finish({"name", "sprite", "spriteSize", "widthAheight", "coinPos", "basePos", "posWea", "numberObject",
            "effectHit", "posHit", "hitForce", "posPlay", "sizeShadow", "posShadow", "colorTop", "colorBot", "BG"});
}

// Serves all four item lists and is not told which one it is filling, so it cannot judge whether
// `type` fits. CheckCatalogue does that later.
void ReadCreateItems(Fields& f, CreateItems& r) {
  f.Int("id", r.id, 0, kMaxId);
  f.String("name", r.name);
  f.Sprite("sprite", r.sprite);
  f.Int("price", r.price, 0, kMaxPrice);
  f.Int("priceVideo", r.priceVideo, 0, kMaxPrice);
  f.Vector("pos1", r.pos1, kLocal);
  f.Float("rot1", r.rot1, kDegrees);
  f.Vector("sizeUI", r.sizeUI, kUiSize);
  f.Vector("sizeUIonPanel", r.sizeUIonPanel, kUiSize);
  f.Bool("bothSide", r.bothSide);
  f.String("type", r.type);
  f.Sprite("sprite1", r.sprite1);
  f.Sprite("sprite2", r.sprite2);
  f.Finish({"id", "name", "sprite", "price", "priceVideo", "pos1", "rot1", "sizeUI", "sizeUIonPanel", "bothSide",
            "type", "sprite1", "sprite2"});
}

void ReadCreateSkin(Fields& f, CreateSkin& r) {
  // SetStatusLevel uses the "Body" level as a skin id: going from level 1 to 2 adds skin 2 to the
  // owned skins and selects it. Renumbering skins changes what an upgrade gives.
  f.Int("id", r.id, 0, kMaxId);
  f.String("name", r.name);
  f.Sprite("head", r.head);
  f.Sprite("body", r.body);
  f.Sprite("leftArm", r.leftArm);
  f.Sprite("leftLeg", r.leftLeg);
  f.Sprite("leftLeg2", r.leftLeg2);
  f.Sprite("rightArm", r.rightArm);
  f.Sprite("rightLeg", r.rightLeg);
  f.Sprite("rightLeg2", r.rightLeg2);
  f.Sprite("headClothes", r.headClothes);
  f.Sprite("bodyClothes", r.bodyClothes);
  f.Sprite("leftArmClothes", r.leftArmClothes);
  f.Sprite("leftLegClothes", r.leftLegClothes);
  f.Sprite("leftLeg2Clothes", r.leftLeg2Clothes);
  f.Sprite("rightArmClothes", r.rightArmClothes);
  f.Sprite("rightLegClothes", r.rightLegClothes);
  f.Sprite("rightLeg2Clothes", r.rightLeg2Clothes);
  f.Finish({"id", "name", "head", "body", "leftArm", "leftLeg", "leftLeg2", "rightArm", "rightLeg", "rightLeg2",
            "headClothes", "bodyClothes", "leftArmClothes", "leftLegClothes", "leftLeg2Clothes", "rightArmClothes",
            "rightLegClothes", "rightLeg2Clothes"});
}

void ReadCreateColor(Fields& f, CreateColor& r) {
  f.Int("index", r.index, 0, kMaxColour);
  f.Bool("isLight", r.isLight);
  f.Colour("myColor", r.myColor);
  f.Finish({"index", "isLight", "myColor"});
}

void ReadStatusInfo(Fields& f, StatusInfo& r) {
  f.Int("id", r.id, 0, kMaxId);
  f.Float("status", r.status, kPercent);  // the "Timer" bar drains this many percent more slowly
  f.Int("cost", r.cost, 0, kMaxPrice);
  f.Finish({"id", "status", "cost"});
}

void ReadCreateStatus(Fields& f, CreateStatus& r) {
  f.String("title", r.title);
  f.String("description", r.description);
  // The length of this list also limits the saved level: with 5 entries,
  // GameManagerData::ClampRanges holds the level to 0 to 4. Removing entries therefore lowers the
  // level of profiles that were above the new end.
  f.Records<StatusInfo>("status", r.status, ReadStatusInfo);
  f.Finish({"title", "description", "status"});
}

// A top-level list of a file. A missing key is only a warning: a file may be
// written list by list.
template <class T, class Read>
void TopList(std::string_view file, const json& doc, const char* key, std::vector<T>& out, Read read) {
  auto it = doc.find(key);
  // This return and the next leave `out` as it was. The "stays empty" of the messages holds
  // because LoadCatalogue starts from an empty Catalogue.
  if (it == doc.end()) {
    engine::log::Warning(std::string(file) + ": no " + key + "; it stays empty");
    return;
  }
  if (!it->is_array()) {
    engine::log::Error(std::string(file) + ": " + key + " must be a list; it stays empty");
    return;
  }
  out = Fields::ReadList<T>(file, key, *it, read);
}

void TopTrack(std::string_view file, const json& doc, const char* key, CreateStatus& out) {
  auto it = doc.find(key);
  if (it == doc.end()) {
    engine::log::Warning(std::string(file) + ": no " + key + "; the track has no level");
    return;
  }
  if (!it->is_object()) {
    engine::log::Error(std::string(file) + ": " + key + " must be an object; the track has no level");
    return;
  }
  Fields fields(file, key, *it);
  // Starts again from the defaults, so that nothing from an earlier reading of the track remains
  // in fields this text does not set.
  out = CreateStatus{};
  ReadCreateStatus(fields, out);
}

// What one catalogue file holds: its top-level keys and how they are read.
struct FileKind {
  std::string_view name;
  // Used only to tell unknown keys. It must name the same keys that `read` looks up, or a key that
  // was read would also be reported as ignored.
  std::vector<std::string_view> keys;
  // A plain function pointer: the lambdas in KindOf convert to it only as long as they capture
  // nothing, so all they need comes in as arguments.
  void (*read)(std::string_view file, const json& doc, Catalogue& out);
};

const FileKind* KindOf(std::string_view file) {
  static const FileKind kinds[] = {
      {"targets.json", {"listObject"},
       [](std::string_view f, const json& d, Catalogue& c) { TopList(f, d, "listObject", c.listObject, ReadCreateObject); }},
      {"items.json", {"listItem", "listGloves", "listTatoo", "listSkinShop"},
       [](std::string_view f, const json& d, Catalogue& c) {
         TopList(f, d, "listItem", c.listItem, ReadCreateItems);
         TopList(f, d, "listGloves", c.listGloves, ReadCreateItems);
         TopList(f, d, "listTatoo", c.listTatoo, ReadCreateItems);
         TopList(f, d, "listSkinShop", c.listSkinShop, ReadCreateItems);
       }},
      {"skins.json", {"listSkin"},
       [](std::string_view f, const json& d, Catalogue& c) { TopList(f, d, "listSkin", c.listSkin, ReadCreateSkin); }},
      {"colors.json", {"listColor"},
       [](std::string_view f, const json& d, Catalogue& c) { TopList(f, d, "listColor", c.listColor, ReadCreateColor); }},
      {"tracks.json", {"statusTimer", "statusBody"},
       [](std::string_view f, const json& d, Catalogue& c) {
         TopTrack(f, d, "statusTimer", c.statusTimer);
         TopTrack(f, d, "statusBody", c.statusBody);
       }},
  };
  // Only the part after the last slash counts: "catalogue/items.json" gives "items.json", and a
  // name without a slash is compared whole. The comparison is exact, including case.
  const std::size_t slash = file.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
  for (const FileKind& kind : kinds)
    if (kind.name == base) return &kind;
  return nullptr;
}

// Null until something is loaded or set. Returned by reference so that callers can fill, replace
// or empty the one static slot itself.
std::unique_ptr<Catalogue>& SharedSlot() {
  static std::unique_ptr<Catalogue> shared;
  return shared;
}

}  // namespace

// True means the text was a JSON object for a known file, not that its records were free of
// faults; those are only logged. On false, `out` has not been touched.
bool ReadCatalogueText(std::string_view file, std::string_view text, Catalogue& out) {
  const FileKind* kind = KindOf(file);
  if (!kind) {
    engine::log::Error(std::string(file) + ": not a catalogue file");
    return false;
  }
  std::string syntax;
  auto parsed = engine::json_text::Parse(text, &syntax);
  if (!parsed) {
    engine::log::Error(std::string(file) + ": not valid JSON (" + syntax + "); its lists stay empty");
    return false;
  }
  // Refers into `parsed`, which has to live until the key loop below is done.
  const json& doc = *parsed;
  if (!doc.is_object()) {
    engine::log::Error(std::string(file) + ": the top level must be a JSON object; its lists stay empty");
    return false;
  }
  kind->read(file, doc, out);
  // A misspelt key shows up twice: "listItems" in items.json brings TopList's warning that
  // listItem is missing and then this one about the unknown key.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (std::string_view key : kind->keys) known = known || it.key() == key;
    if (!known) engine::log::Warning(std::string(file) + ": unknown key " + Fields::Quoted(it.key()) + " is ignored");
  }
  return true;
}

void CheckCatalogue(const Catalogue& c) {
  using engine::log::Warning;
  if (c.listObject.empty()) Warning("catalogue/targets.json: listObject is empty; the gameplay scene needs a target kind");
  for (std::size_t i = 0; i < c.listObject.size(); ++i) {
    const CreateObject& o = c.listObject[i];
    const std::string where = "catalogue/targets.json: listObject[" + std::to_string(i) + "] (" + Fields::Quoted(o.name) + ")";
    // CreateObject starts with numberObject 0, and a catalogue built in code has not passed the
    // reader's ranges, so the count and the strike slots are tested again here.
    if (o.numberObject < 1) Warning(where + ": numberObject must be at least 1");
    if (o.sprite.empty()) Warning(where + ": sprite lists no piece picture");
    for (std::size_t k = 0; k < o.posHit.anim.size(); ++k)
      if (o.posHit.anim[k].hitTo < 0 || o.posHit.anim[k].hitTo >= o.numberObject)
        Warning(where + ": posHit.anim[" + std::to_string(k) + "].hitTo " + std::to_string(o.posHit.anim[k].hitTo) +
                " is not a slot of the column (0 to numberObject - 1)");
  }
  const struct {
    const std::vector<CreateItems>* list;
    const char* name;
    const char* type;
  } itemLists[] = {{&c.listItem, "listItem", "Hat"},
                   {&c.listGloves, "listGloves", "Gloves"},
                   {&c.listTatoo, "listTatoo", "Tatoo"},
                   {&c.listSkinShop, "listSkinShop", "Skin"}};
  // `type` is a std::string, so this compares text, not pointers. An item whose type is still the
  // default "Hat" passes in listItem but is reported in the other three lists.
  for (const auto& l : itemLists)
    for (std::size_t i = 0; i < l.list->size(); ++i)
      if ((*l.list)[i].type != l.type)
        Warning("catalogue/items.json: " + Fields::EntryLabel(l.name, i, json::object()) + " (id " +
                std::to_string((*l.list)[i].id) + "): type " + Fields::Quoted((*l.list)[i].type) + " should be " +
                Fields::Quoted(l.type) + " in " + l.name);
  bool skinZero = false;
  // The skin with id 0 may stand anywhere in the list; unlike the colours below, skins are not
  // tied to their position.
  for (const CreateSkin& s : c.listSkin) skinZero = skinZero || s.id == 0;
  if (!skinZero) Warning("catalogue/skins.json: listSkin has no skin with id 0, the default look");
  if (c.listColor.empty()) Warning("catalogue/colors.json: listColor is empty; the character needs a colour");
  // The first colour must have index 0, the second 1, and so on. Inserting one in the middle
  // brings a warning for each later entry that is not renumbered.
  for (std::size_t i = 0; i < c.listColor.size(); ++i)
    if (c.listColor[i].index != static_cast<int>(i))
      Warning("catalogue/colors.json: listColor[" + std::to_string(i) + "]: index " +
              std::to_string(c.listColor[i].index) + " differs from its position " + std::to_string(i) +
              "; the profile stores colours by position");
  // Without levels, ClampRanges has no last level to go by and sets no upper limit on the saved
  // level of that track.
  if (c.statusTimer.status.empty()) Warning("catalogue/tracks.json: statusTimer has no level");
  if (c.statusBody.status.empty()) Warning("catalogue/tracks.json: statusBody has no level");
}

Catalogue LoadCatalogue() {
  Catalogue catalogue;
  for (std::string_view file : kCatalogueFiles) {
    const engine::files::FileText read = engine::files::ReadAssetText(file, kMaxFileBytes);
    if (read.fault == engine::files::ReadFault::NotFound) {
      engine::log::Error(read.message + "; its lists stay empty");
      continue;
    }
    if (!read) {
      engine::log::Error(std::string(file) + ": cannot be read: " + read.message + "; its lists stay empty");
      continue;
    }
    // The result can be dropped: ReadCatalogueText has already logged the reason for a failure,
    // and the next file does not depend on this one.
    ReadCatalogueText(file, read.text, catalogue);
  }
  CheckCatalogue(catalogue);
  return catalogue;
}

// The reference stays valid until ResetSharedCatalogue or SetSharedCatalogue frees the object.
// GameManagerData copies the lists, so its data outlives such a change.
const Catalogue& SharedCatalogue() {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<Catalogue>(LoadCatalogue());
  return *slot;
}

// Loads nothing itself; the files are read at the next SharedCatalogue call.
void ResetSharedCatalogue() { SharedSlot().reset(); }

// Takes the catalogue as given, without ranges or CheckCatalogue, and replaces the previous one. A
// later SharedCatalogue call returns it and reads no files.
void SetSharedCatalogue(Catalogue catalogue) { SharedSlot() = std::make_unique<Catalogue>(std::move(catalogue)); }

}  // namespace data
