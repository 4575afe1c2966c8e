/*
 * Reads the boxer's rig from JSON into RigFile and keeps one copy for the whole game. SharedRig
 * calls LoadRigFile on first use, which reads the text and passes it to ReadRigText; that fills
 * parts and anchors through the same ReadList and ReadPart. Problems are logged where they are
 * found, and callers get a rig with fewer or no entries.
 */
#include "core/boxer/rig_file.h"

#include <optional>

#include "data/record_fields.h"
#include "engine/json_text.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace core {
namespace {

using data::RecordFields;
using json = nlohmann::json;

constexpr RecordFields::Range kLocal{-10, 10};    // positions on the character
constexpr RecordFields::Range kUnit{0, 1};        // a pivot inside its picture
constexpr RecordFields::Range kCanvas{0, 10};     // a part's picture size
constexpr RecordFields::Range kDegrees{-360, 360};
constexpr int kMaxOrder = 1000;                   // the rig draws within a band of sorting orders

// The key list given to Finish repeats the names read above it, so a new field belongs in both
// places.
void ReadPart(RecordFields& f, RigPart& p) {
  f.String("name", p.name);
  f.String("parent", p.parent);
  f.Vector("position", p.position, kLocal);
  f.Vector("pivot", p.pivot, kUnit);
  f.Vector("spriteSize", p.size, kCanvas);
  f.Float("rotation", p.rotation, kDegrees);
  f.Int("order", p.order, -kMaxOrder, kMaxOrder);
  f.Finish({"name", "parent", "position", "pivot", "spriteSize", "rotation", "order"});
}

// A missing or mistyped list counts as empty and does not stop the other list from being read.
std::vector<RigPart> ReadList(std::string_view file, const json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) {
    engine::log::Error(std::string(file) + ": the list " + RecordFields::Quoted(key) + " is missing");
    return {};
  }
  if (!it->is_array()) {
    engine::log::Error(std::string(file) + ": " + RecordFields::Quoted(key) + " must be a list; it is ignored");
    return {};
  }
  std::vector<RigPart> parts = RecordFields::ReadList<RigPart>(file, key, *it, ReadPart);
  // Parts and anchors are found by name, so an entry without one could not be attached to
  // anything.
  std::erase_if(parts, [&](const RigPart& p) {
    if (!p.name.empty()) return false;
    engine::log::Error(std::string(file) + ": an entry of " + RecordFields::Quoted(key) + " has no name; it is left out");
    return true;
  });
  return parts;
}

}  // namespace

// `out` is emptied first so that a failure leaves nothing of an earlier rig. True means only that
// the top level was an object; either list may still be empty.
bool ReadRigText(std::string_view file, std::string_view text, RigFile& out) {
  out = {};
  std::string syntax;
  auto parsed = engine::json_text::Parse(text, &syntax);
  if (!parsed) {
    engine::log::Error(std::string(file) + ": not valid JSON (" + syntax + "); the boxer has no parts");
    return false;
  }
  if (!parsed->is_object()) {
    engine::log::Error(std::string(file) + ": the top level must be a JSON object; the boxer has no parts");
    return false;
  }
  out.parts = ReadList(file, *parsed, "parts");
  out.anchors = ReadList(file, *parsed, "anchors");
  // "about" is accepted without being read; other unknown keys only warn and do not change the
  // result.
  for (auto it = parsed->begin(); it != parsed->end(); ++it)
    if (it.key() != "about" && it.key() != "parts" && it.key() != "anchors")
      engine::log::Warning(std::string(file) + ": unknown key " + RecordFields::Quoted(it.key()) + " is ignored");
  return true;
}

RigFile LoadRigFile() {
  RigFile out;
  const engine::files::FileText read = engine::files::ReadAssetText(std::string(kRigFile), kMaxRigBytes);
  if (!read) {
    engine::log::Error(std::string("The boxer's rig cannot be read (") + read.message + "); the boxer has no parts");
    return out;
  }
  // The result can be ignored: on failure the reason is already logged and `out` is empty.
  ReadRigText(kRigFile, read.text, out);
  return out;
}

// The static is filled on the first call and kept, so a failed read is not tried again and
// pointers into the rig stay valid.
const RigFile& SharedRig() {
  static const RigFile rig = LoadRigFile();
  return rig;
}

}  // namespace core
