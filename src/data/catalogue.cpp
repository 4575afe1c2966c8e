#include "data/catalogue.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace data {
namespace {
using nlohmann::json;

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

  void Int(const char* key, int& out) {
    const json* v = Find(key);
    if (!v) return;
    if (auto n = AsInt(*v)) out = *n;
    else Bad(key, "must be a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
  }
  void Float(const char* key, float& out) {
    const json* v = Find(key);
    if (!v) return;
    if (auto f = AsFloat(*v)) out = *f;
    else Bad(key, "must be a number");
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
  void Vector(const char* key, engine::Vec2& out) {
    const json* v = Find(key);
    if (!v) return;
    if (auto vec = AsVec2(*v)) out = *vec;
    else Bad(key, "must be a vector [x, y]");
  }
  void Colour(const char* key, engine::Color& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_array() && v->size() == 4) {
      float c[4];
      bool ok = true;
      for (int i = 0; i < 4; ++i) {
        auto f = AsFloat((*v)[i]);
        ok = ok && f && *f >= 0 && *f <= 1;
        c[i] = f.value_or(0);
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
    for (std::size_t i = 0; i < v->size(); ++i) {
      if ((*v)[i].is_string()) sprites.push_back((*v)[i].get<std::string>());
      else BadElement(key, i, "must be a sprite path; it is left out");
    }
    out = std::move(sprites);
  }
  void VectorList(const char* key, std::vector<engine::Vec2>& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Bad(key, "must be a list of vectors [x, y]");
    std::vector<engine::Vec2> vectors;
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (auto vec = AsVec2((*v)[i])) vectors.push_back(*vec);
      else BadElement(key, i, "must be a vector [x, y]; it is left out");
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
    records.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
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
  void BadElement(const char* key, std::size_t i, const std::string& problem) const {
    engine::log::Error(std::string(file_) + ": " + entry_ + ": field " + Quoted(key) + " element " +
                       std::to_string(i) + " " + problem);
  }
  static std::optional<int> AsInt(const json& v) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
      return std::nullopt;
    }
    if (v.is_number_integer()) {
      const auto n = v.get<std::int64_t>();
      if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    }
    return std::nullopt;
  }
  static std::optional<float> AsFloat(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return std::nullopt;
    return static_cast<float>(d);
  }
  static std::optional<engine::Vec2> AsVec2(const json& v) {
    if (!v.is_array() || v.size() != 2) return std::nullopt;
    auto x = AsFloat(v[0]), y = AsFloat(v[1]);
    if (!x || !y) return std::nullopt;
    return engine::Vec2{*x, *y};
  }

  std::string_view file_;
  std::string entry_;
  const json& object_;
};

void ReadAnimInfo(Fields& f, AnimInfo& r) {
  f.Int("hitTo", r.hitTo);
  f.Finish({"hitTo"});
}

void ReadAnimationInfo(Fields& f, AnimationInfo& r) {
  f.String("name", r.name);
  f.Records<AnimInfo>("anim", r.anim, ReadAnimInfo);
  f.Finish({"name", "anim"});
}

void ReadCreateObject(Fields& f, CreateObject& r) {
  f.String("name", r.name);
  f.SpriteList("sprite", r.sprite);
  f.Vector("spriteSize", r.spriteSize);
  f.Vector("widthAheight", r.widthAheight);
  f.Vector("coinPos", r.coinPos);
  f.Float("basePos", r.basePos);
  f.Int("posWea", r.posWea);
  f.Int("numberObject", r.numberObject);
  f.String("effectHit", r.effectHit);
  f.Record("posHit", r.posHit, ReadAnimationInfo);
  f.VectorList("hitForce", r.hitForce);
  f.Vector("posPlay", r.posPlay);
  f.Vector("sizeShadow", r.sizeShadow);
  f.Float("posShadow", r.posShadow);
  f.Colour("colorTop", r.colorTop);
  f.Colour("colorBot", r.colorBot);
  f.Sprite("BG", r.BG);
  f.Finish({"name", "sprite", "spriteSize", "widthAheight", "coinPos", "basePos", "posWea", "numberObject",
            "effectHit", "posHit", "hitForce", "posPlay", "sizeShadow", "posShadow", "colorTop", "colorBot", "BG"});
}

void ReadCreateItems(Fields& f, CreateItems& r) {
  f.Int("id", r.id);
  f.String("name", r.name);
  f.Sprite("sprite", r.sprite);
  f.Int("price", r.price);
  f.Int("priceVideo", r.priceVideo);
  f.Vector("pos1", r.pos1);
  f.Float("rot1", r.rot1);
  f.Vector("sizeUI", r.sizeUI);
  f.Vector("sizeUIonPanel", r.sizeUIonPanel);
  f.Bool("bothSide", r.bothSide);
  f.String("type", r.type);
  f.Sprite("sprite1", r.sprite1);
  f.Sprite("sprite2", r.sprite2);
  f.Finish({"id", "name", "sprite", "price", "priceVideo", "pos1", "rot1", "sizeUI", "sizeUIonPanel", "bothSide",
            "type", "sprite1", "sprite2"});
}

void ReadCreateSkin(Fields& f, CreateSkin& r) {
  f.Int("id", r.id);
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
  f.Int("index", r.index);
  f.Bool("isLight", r.isLight);
  f.Colour("myColor", r.myColor);
  f.Finish({"index", "isLight", "myColor"});
}

void ReadStatusInfo(Fields& f, StatusInfo& r) {
  f.Int("id", r.id);
  f.Float("status", r.status);
  f.Int("cost", r.cost);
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
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    engine::log::Error(std::string(file) + ": not valid JSON (" + e.what() + "); its lists stay empty");
    return false;
  }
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

}  // namespace data
