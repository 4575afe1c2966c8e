// The typed, logging reader of designer data files (the catalogue, the
// boxer's rig): it reads the fields of one JSON object into a record. A field
// of the wrong form is reported and keeps the record's default, a number out
// of its range is reported and clamped, and fields the record does not have
// are reported by Finish, as they are usually misspelt names. Every message
// names the file, the entry (list, position and id or name) and the field.
// Nothing throws.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset_ref.h"
#include "engine/math.h"
#include "engine/platform/log.h"

namespace data {

class RecordFields {
 public:
  using json = nlohmann::json;

  // The values a number may hold: a value outside is reported and clamped.
  struct Range {
    double min, max;
  };
  // Entries of one list that are read: far more than any data file needs,
  // few enough to build in a moment.
  static constexpr std::size_t kMaxEntries = 1000;

  // A number as the designer would write it: whole numbers in full.
  static std::string Number(double v) {
    char text[40];
    if (v == std::floor(v) && std::fabs(v) < 1e18)
      std::snprintf(text, sizeof text, "%.0f", v);
    else
      std::snprintf(text, sizeof text, "%.9g", v);
    return text;
  }

  // `s` in double quotes, as messages name keys and names.
  static std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.append(1, '"').append(s).append(1, '"');
    return quoted;
  }

  // A record's place for messages: "listItem[3] (id 7, "Red cap")". The id and
  // name are taken from the raw entry when they are usable, since the point is
  // to let the designer find the entry.
  static std::string EntryLabel(std::string_view list, std::size_t index, const json& entry) {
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

  // Reads `object`, the entry labelled `entry` of `file`; both name it in messages.
  RecordFields(std::string_view file, std::string entry, const json& object)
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
    RecordFields nested(file_, entry_ + "." + key, *v);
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
      RecordFields fields(file, EntryLabel(list, i, element), element);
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

}  // namespace data
