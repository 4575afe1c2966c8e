#include "data/catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/files.h"
#include "engine/json_text.h"
#include "engine/log.h"

namespace data {
namespace {
using nlohmann::json;

// The values a record may hold. Every number of the catalogue has a range: a
// value outside it is reported and clamped, never used as is, since the
// column, the bar and the shop index lists and size objects by these values.
struct Range {
  double min, max;
};
// Slots of a column: enough for any screen, small enough that a scene load
// builds the pieces and their spare weapons in a moment.
constexpr int kMaxSlots = 100;
// Entries of one list (items of a kind, levels of a track, pictures of a
// kind): far more than a shop can show, few enough to build in a moment.
constexpr std::size_t kMaxEntries = 1000;
constexpr int kMaxId = 9999;                 // item, skin and level numbers
constexpr int kMaxColour = 99;               // a colour selection is 0 to 99
constexpr int kMaxPrice = 1'000'000'000;     // coins and video coins
constexpr Range kWorld{-50, 50};             // world positions and offsets
constexpr Range kScale{-10, 10};             // local scales (negative mirrors)
constexpr Range kLocal{-10, 10};             // positions on the character
constexpr Range kUiSize{0, 2048};            // sizes on the 720x1280 interface
constexpr Range kDegrees{-360, 360};
constexpr Range kPercent{0, 100};
constexpr Range kVelocity{-1000, 1000};

// A number as the designer would write it: whole numbers in full.
std::string Number(double v) {
  char text[40];
  if (v == std::floor(v) && std::fabs(v) < 1e18)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '"').append(s).append(1, '"');
  return quoted;
}

// A record's place for messages: "listItem[3] (id 7, "Red cap")". The id and
// name are taken from the raw entry when they are usable, since the point is
// to let the designer find the entry.
std::string EntryLabel(std::string_view list, std::size_t index, const json& entry) {
  std::string label = std::string(list) + "[" + std::to_string(index) + "]";
  std::string extra;
  if (entry.is_object()) {
    auto id = entry.find("id");
    if (id != entry.end() && id->is_number_integer()) extra = "id " + std::to_string(id->get<long long>());
    auto name = entry.find("name");
    if (name == entry.end()) name = entry.find("title");
    if (name != entry.end() && name->is_string()) extra += (extra.empty() ? "" : ", ") + Quoted(name->get<std::string>());
  }
  return extra.empty() ? label : label + " (" + extra + ")";
}

// Reads the fields of one JSON object into a record. A field of the wrong form
// is reported and keeps the record's default; fields the record does not have
// are reported once `Finish` runs, as they are usually misspelt names.
class Fields {
 public:
  Fields(std::string_view file, std::string entry, const json& object)
      : file_(file), entry_(std::move(entry)), object_(object) {}

  const std::string& Entry() const { return entry_; }

  // A whole number from `min` to `max`. A value of the wrong form keeps the
  // default; a value (or a default) outside the range is clamped into it.
  void Int(const char* key, int& out, int min, int max) {
    double value = out;
    bool read = false;
    if (const json* v = Find(key)) {
      read = v->is_number_integer();  // signed or unsigned, of any size
      if (v->is_number_unsigned()) value = static_cast<double>(v->get<std::uint64_t>());
      else if (read) value = static_cast<double>(v->get<std::int64_t>());
      else Bad(key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    Clamp(key, value, {static_cast<double>(min), static_cast<double>(max)}, read);
    out = static_cast<int>(value);
  }
  void Float(const char* key, float& out, Range range) {
    double value = out;
    bool read = false;
    if (const json* v = Find(key)) {
      auto d = AsNumber(*v);
      read = d.has_value();
      if (read) value = *d;
      else Bad(key, "must be a number from " + Number(range.min) + " to " + Number(range.max));
    }
    Clamp(key, value, range, read);
    out = static_cast<float>(value);
  }
  void Bool(const char* key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else Bad(key, "must be true or false");
  }
  void String(const char* key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else Bad(key, "must be a text");
  }
  void Sprite(const char* key, SpriteRef& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else Bad(key, "must be a sprite path under assets/art/ without \".svg\"");
  }
  // A vector whose x lies in `x` and whose y lies in `y`.
  void Vector(const char* key, engine::Vec2& out, Range x, Range y) {
    Pair value{out.x, out.y};
    bool read = false;
    if (const json* v = Find(key)) {
      auto pair = AsPair(*v);
      read = pair.has_value();
      if (read) value = *pair;
      else Bad(key, "must be a vector [x, y]");
    }
    Clamp(key, value.x, x, read, ".x");
    Clamp(key, value.y, y, read, ".y");
    out = {static_cast<float>(value.x), static_cast<float>(value.y)};
  }
  void Vector(const char* key, engine::Vec2& out, Range both) { Vector(key, out, both, both); }
  void Colour(const char* key, engine::Color& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_array() && v->size() == 4) {
      float c[4];
      bool ok = true;
      for (int i = 0; i < 4; ++i) {
        auto f = AsNumber((*v)[i]);
        ok = ok && f && *f >= 0 && *f <= 1;
        c[i] = static_cast<float>(f.value_or(0));
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    Bad(key, "must be a colour [r, g, b, a], each from 0 to 1");
  }
  void SpriteList(const char* key, std::vector<SpriteRef>& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Bad(key, "must be a list of sprite paths");
    std::vector<SpriteRef> sprites;
    for (std::size_t i = 0; i < Bounded(key, v->size(), kMaxEntries); ++i) {
      if ((*v)[i].is_string()) sprites.push_back((*v)[i].get<std::string>());
      else BadElement(key, i, "must be a sprite path; it is left out");
    }
    out = std::move(sprites);
  }
  // A list of at most `most` vectors, each component in `range`.
  void VectorList(const char* key, std::vector<engine::Vec2>& out, Range range, std::size_t most) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Bad(key, "must be a list of vectors [x, y]");
    std::vector<engine::Vec2> vectors;
    for (std::size_t i = 0; i < Bounded(key, v->size(), most); ++i) {
      auto pair = AsPair((*v)[i]);
      if (!pair) {
        BadElement(key, i, "must be a vector [x, y]; it is left out");
        continue;
      }
      const std::string element = " element " + std::to_string(i);
      Clamp(key, pair->x, range, true, element + ".x");
      Clamp(key, pair->y, range, true, element + ".y");
      vectors.push_back({static_cast<float>(pair->x), static_cast<float>(pair->y)});
    }
    out = std::move(vectors);
  }
  // A nested list of records: each element is read by `read` with its own label.
  template <class T, class Read>
  void Records(const char* key, std::vector<T>& out, Read read) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Bad(key, "must be a list");
    out = ReadList<T>(file_, entry_ + "." + key, *v, read);
  }
  // A nested record.
  template <class T, class Read>
  void Record(const char* key, T& out, Read read) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) return Bad(key, "must be an object");
    Fields nested(file_, entry_ + "." + key, *v);
    read(nested, out);
  }

  // Reports the fields that the record does not have.
  void Finish(std::initializer_list<const char*> known) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found)
        engine::log::Warning(std::string(file_) + ": " + entry_ + ": unknown field " + Quoted(it.key()) +
                             " is ignored (misspelt?)");
    }
  }

  // Reads every element of a JSON list into records; non-objects are skipped.
  template <class T, class Read>
  static std::vector<T> ReadList(std::string_view file, const std::string& list, const json& array, Read read) {
    std::vector<T> records;
    const std::size_t count = std::min(array.size(), kMaxEntries);
    if (count < array.size())
      engine::log::Error(std::string(file) + ": " + list + " has " + std::to_string(array.size()) +
                         " entries; only the first " + std::to_string(kMaxEntries) + " are read");
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const json& element = array[i];
      if (!element.is_object()) {
        engine::log::Error(std::string(file) + ": " + list + "[" + std::to_string(i) +
                           "] is not an object; the entry is skipped");
        continue;
      }
      Fields fields(file, EntryLabel(list, i, element), element);
      T record;
      read(fields, record);
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  const json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void Bad(const char* key, const std::string& problem) const {
    engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + Quoted(key) + " " + problem +
                       "; the default is kept");
  }
  // Clamps `value` into `range`; true (and the change reported) when it was
  // outside. `fromFile`: the value was read, else it is the default. `part`
  // names a component (".x", " element 2.y") when not empty.
  bool Clamp(const char* key, double& value, Range range, bool fromFile, const std::string& part = "") const {
    if (value >= range.min && value <= range.max) return false;
    const double clamped = value < range.min ? range.min : range.max;
    const std::string what = Quoted(key) + part;
    const std::string bounds = " is out of range (" + Number(range.min) + " to " + Number(range.max) + "); " +
                               Number(clamped) + " is used";
    if (fromFile)
      engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + what + " " + Number(value) + bounds);
    else
      engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + what + " is not given and its default " +
                         Number(value) + bounds);
    value = clamped;
    return true;
  }
  // The number of elements of list `key` that are read: at most `most`.
  std::size_t Bounded(const char* key, std::size_t size, std::size_t most) const {
    if (size <= most) return size;
    engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + Quoted(key) + " has " +
                       std::to_string(size) + " elements; only the first " + std::to_string(most) + " are read");
    return most;
  }
  void BadElement(const char* key, std::size_t i, const std::string& problem) const {
    engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + Quoted(key) + " element " +
                       std::to_string(i) + " " + problem);
  }
  // Numbers are range-checked as doubles, before they are narrowed to floats.
  static std::optional<double> AsNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
  }
  struct Pair {
    double x, y;
  };
  static std::optional<Pair> AsPair(const json& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    auto x = AsNumber(v[0]), y = AsNumber(v[1]);
    if (!x || !y) return std::nullopt;
    return Pair{*x, *y};
  }

  std::string_view file_;
  std::string entry_;
  const json& object_;
};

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
  f.Finish({"name", "sprite", "spriteSize", "widthAheight", "coinPos", "basePos", "posWea", "numberObject",
            "effectHit", "posHit", "hitForce", "posPlay", "sizeShadow", "posShadow", "colorTop", "colorBot", "BG"});
}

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
  f.Records<StatusInfo>("status", r.status, ReadStatusInfo);
  f.Finish({"title", "description", "status"});
}

// A top-level list of a file. A missing key is only a warning: a file may be
// written list by list.
template <class T, class Read>
void TopList(std::string_view file, const json& doc, const char* key, std::vector<T>& out, Read read) {
  auto it = doc.find(key);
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
  out = CreateStatus{};
  ReadCreateStatus(fields, out);
}

// What one catalogue file holds: its top-level keys and how they are read.
struct FileKind {
  std::string_view name;
  std::vector<std::string_view> keys;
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
  const std::size_t slash = file.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
  for (const FileKind& kind : kinds)
    if (kind.name == base) return &kind;
  return nullptr;
}

std::unique_ptr<Catalogue>& SharedSlot() {
  static std::unique_ptr<Catalogue> shared;
  return shared;
}

}  // namespace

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
  const json& doc = *parsed;
  if (!doc.is_object()) {
    engine::log::Error(std::string(file) + ": the top level must be a JSON object; its lists stay empty");
    return false;
  }
  kind->read(file, doc, out);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (std::string_view key : kind->keys) known = known || it.key() == key;
    if (!known) engine::log::Warning(std::string(file) + ": unknown key " + Quoted(it.key()) + " is ignored");
  }
  return true;
}

void CheckCatalogue(const Catalogue& c) {
  using engine::log::Warning;
  if (c.listObject.empty()) Warning("catalogue/targets.json: listObject is empty; the gameplay scene needs a target kind");
  for (std::size_t i = 0; i < c.listObject.size(); ++i) {
    const CreateObject& o = c.listObject[i];
    const std::string where = "catalogue/targets.json: listObject[" + std::to_string(i) + "] (" + Quoted(o.name) + ")";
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
  for (const auto& l : itemLists)
    for (std::size_t i = 0; i < l.list->size(); ++i)
      if ((*l.list)[i].type != l.type)
        Warning("catalogue/items.json: " + EntryLabel(l.name, i, json::object()) + " (id " +
                std::to_string((*l.list)[i].id) + "): type " + Quoted((*l.list)[i].type) + " should be " +
                Quoted(l.type) + " in " + l.name);
  bool skinZero = false;
  for (const CreateSkin& s : c.listSkin) skinZero = skinZero || s.id == 0;
  if (!skinZero) Warning("catalogue/skins.json: listSkin has no skin with id 0, the default look");
  if (c.listColor.empty()) Warning("catalogue/colors.json: listColor is empty; the character needs a colour");
  for (std::size_t i = 0; i < c.listColor.size(); ++i)
    if (c.listColor[i].index != static_cast<int>(i))
      Warning("catalogue/colors.json: listColor[" + std::to_string(i) + "]: index " +
              std::to_string(c.listColor[i].index) + " differs from its position " + std::to_string(i) +
              "; the profile stores colours by position");
  if (c.statusTimer.status.empty()) Warning("catalogue/tracks.json: statusTimer has no level");
  if (c.statusBody.status.empty()) Warning("catalogue/tracks.json: statusBody has no level");
}

Catalogue LoadCatalogue() {
  Catalogue catalogue;
  for (std::string_view file : kCatalogueFiles) {
    auto path = engine::files::FindAsset(file);
    if (!path) {
      engine::log::Error(std::string(file) + ": not found in the asset folders; its lists stay empty");
      continue;
    }
    std::string error;
    auto text = engine::files::ReadText(*path, &error);
    if (!text) {
      engine::log::Error(std::string(file) + ": " + error + "; its lists stay empty");
      continue;
    }
    ReadCatalogueText(file, *text, catalogue);
  }
  CheckCatalogue(catalogue);
  return catalogue;
}

const Catalogue& SharedCatalogue() {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<Catalogue>(LoadCatalogue());
  return *slot;
}

void ResetSharedCatalogue() { SharedSlot().reset(); }

void SetSharedCatalogue(Catalogue catalogue) { SharedSlot() = std::make_unique<Catalogue>(std::move(catalogue)); }

}  // namespace data
