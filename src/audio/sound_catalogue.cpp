/*
 * Reads the JSON sound list into Sound records, logging each problem with the file and the entry
 * it came from. SharedSounds loads the list on first use through LoadSounds, which fetches the
 * text and hands it to ReadSoundsText. Faults are contained as narrowly as possible: a bad field
 * keeps its default or is clamped, a bad clip leaves a silent sound, a bad entry is skipped, and
 * only an unusable file gives an empty list.
 */
#include "audio/sound_catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json_text.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace audio {

namespace {

using Json = nlohmann::json;

void Error(std::string_view file, std::string_view what) {
  engine::log::Error(std::string(file) + ": " + std::string(what));
}

std::string EntryName(std::size_t index, const Sound& s) {
  return "sounds[" + std::to_string(index) + "] \"" + s.name + "\"";
}

// More sounds than any scene could ask for; each gets a playback source.
constexpr std::size_t kMaxSounds = 256;
// The sound list file: far above what that many sounds take.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

struct Range {
  float min, max;
};
constexpr Range kVolume{0.0f, 1.0f};
constexpr Range kPitch{0.5f, 1.5f};

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Handles bool and string only: any T other than bool is checked as a string. A missing key is no
// fault and leaves `out` as it was, so the defaults in Sound apply.
template <class T>
void ReadField(const Json& entry, const char* key, T& out, std::string_view file, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  bool ok;
  if constexpr (std::is_same_v<T, bool>)
    ok = it->is_boolean();
  else
    ok = it->is_string();
  if (!ok) {
    Error(file, where + ": field \"" + key + "\" has the wrong form; it keeps its default");
    return;
  }
  out = it->get<T>();
}

// A number of the designer's range; outside it the nearest value inside is used.
void ReadLevel(const Json& entry, const char* key, float& out, Range range, std::string_view file,
               const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  if (!it->is_number()) {
    Error(file, where + ": field \"" + key + "\" has the wrong form; it keeps its default");
    return;
  }
  // Checked as a double: a huge value must not be narrowed to a float first.
  const double value = it->get<double>();
  // Both ends of the range are allowed. A pitch of 2 falls through and becomes 1.5, and a volume
  // of -1 becomes 0, each with a logged error.
  if (value >= range.min && value <= range.max) {
    out = static_cast<float>(value);
    return;
  }
  out = value < range.min ? range.min : range.max;
  Error(file, where + ": field \"" + key + "\" " + Num(value) + " is out of range (" + Num(range.min) + " to " +
                  Num(range.max) + "); " + Num(out) + " is used");
}

// A clip is named by its path relative to an asset root.
bool IsAssetPath(const std::string& clip) {
  const std::filesystem::path path(clip);
  if (path.is_absolute()) return false;
  // Compared part by part, so "music/../hit.ogg" is refused while a file name that merely contains
  // two dots, like "a..b.ogg", passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// An empty optional means not loaded yet, which differs from a loaded list with no sounds. A
// failed load is therefore remembered and not tried again until the reset.
std::optional<std::vector<Sound>>& Shared() {
  static std::optional<std::vector<Sound>> shared;
  return shared;
}

}  // namespace

// With `loadClips` false the clip's path is still checked, but no file is looked for and `clip`
// stays null.
std::vector<Sound> ReadSoundsText(std::string_view text, std::string_view file, bool loadClips) {
  std::vector<Sound> sounds;
  std::string syntax;
  const auto parsed = engine::json_text::Parse(text, &syntax);
  if (!parsed || !parsed->is_object()) {
    Error(file, "is not a JSON object; no sound will play" + (syntax.empty() ? "" : " (" + syntax + ")"));
    return sounds;
  }
  const Json& root = *parsed;
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "sounds")
      engine::log::Warning(std::string(file) + ": " + engine::json_text::Where(engine::json_text::KeyPosition(text, it.key())) +
                           "unknown key \"" + it.key() + "\" is ignored");
  auto list = root.find("sounds");
  if (list == root.end() || !list->is_array()) {
    Error(file, "has no list \"sounds\"; no sound will play");
    return sounds;
  }
  // A list of 300 entries logs one error and yields at most 256 sounds.
  const std::size_t count = std::min(list->size(), kMaxSounds);
  if (count < list->size())
    Error(file, "sounds has " + std::to_string(list->size()) + " entries; only the first " +
                    std::to_string(kMaxSounds) + " are read");
  for (std::size_t i = 0; i < count; ++i) {
    const Json& entry = (*list)[i];
    // Skipped entries leave no gap in the result, so the index in a message is the position in the
    // file's list, not in the returned vector.
    if (!entry.is_object()) {
      Error(file, "sounds[" + std::to_string(i) + "] is not an object; skipped");
      continue;
    }
    Sound s;
    // Read before the other fields so that their messages can quote the name; its own message has
    // only the index to go by.
    ReadField(entry, "name", s.name, file, "sounds[" + std::to_string(i) + "]");
    const std::string where = EntryName(i, s);
    ReadLevel(entry, "volume", s.volume, kVolume, file, where);
    ReadLevel(entry, "pitch", s.pitch, kPitch, file, where);
    ReadField(entry, "loop", s.loop, file, where);
    ReadField(entry, "music", s.music, file, where);
    // Unknown fields only warn: a misspelt "volum" leaves the volume at its default and the sound
    // in the list. A new field must be added to this test as well.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key != "name" && key != "clip" && key != "volume" && key != "pitch" && key != "loop" && key != "music")
        engine::log::Warning(std::string(file) + ": " + where + ": unknown field \"" + key +
                             "\" is ignored (misspelt?)");
    }
    std::string clip;
    ReadField(entry, "clip", clip, file, where);
    if (clip.empty()) {
      Error(file, where + ": no \"clip\"; the sound is silent");
    } else if (!IsAssetPath(clip)) {
      Error(file, where + ": clip \"" + clip + "\" must be a path inside the asset folders; the sound is silent");
    } else if (loadClips) {
      // Both failures below leave `s.clip` null and carry on.
      auto path = engine::files::FindAsset(clip);
      std::string error;
      if (!path) {
        Error(file, where + ": clip \"" + clip + "\" is in no asset folder; the sound is silent");
      } else if (!(s.clip = engine::AudioClip::Load(*path, &error))) {
        Error(file, where + ": clip \"" + clip + "\" cannot be loaded (" + error + "); the sound is silent");
      }
    }
    // Sounds without a clip are kept too, so looking up their name still finds a record.
    sounds.push_back(std::move(s));
  }
  return sounds;
}

std::vector<Sound> LoadSounds() {
  const engine::files::FileText read = engine::files::ReadAssetText(kSoundsFile, kMaxFileBytes);
  // Told apart from other read faults only for a clearer message; both end in an empty list.
  if (read.fault == engine::files::ReadFault::NotFound) {
    Error(kSoundsFile, "not found in any asset folder; no sound will play");
    return {};
  }
  if (!read) {
    Error(kSoundsFile, "cannot be read (" + read.message + "); no sound will play");
    return {};
  }
  return ReadSoundsText(read.text, kSoundsFile);
}

// The reference stays good until ResetSharedSounds destroys the list; the call after that reads
// the file again.
const std::vector<Sound>& SharedSounds() {
  auto& shared = Shared();
  if (!shared) shared = LoadSounds();
  return *shared;
}

void ResetSharedSounds() { Shared().reset(); }

}  // namespace audio
