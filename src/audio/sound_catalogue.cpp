#include "audio/sound_catalogue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace audio {

namespace {

using Json = nlohmann::json;

void Error(std::string_view file, std::string_view what) {
  engine::log::Error(std::string(file) + ": " + std::string(what));
}

std::string EntryName(std::size_t index, const Sound& s) {
  return "sounds[" + std::to_string(index) + "] \"" + s.name + "\"";
}

template <class T>
void ReadField(const Json& entry, const char* key, T& out, std::string_view file, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return;
  bool ok;
  if constexpr (std::is_same_v<T, bool>)
    ok = it->is_boolean();
  else if constexpr (std::is_same_v<T, std::string>)
    ok = it->is_string();
  else
    ok = it->is_number();
  if (!ok) {
    Error(file, where + ": field \"" + key + "\" has the wrong form; it keeps its default");
    return;
  }
  out = it->get<T>();
}

std::optional<std::vector<Sound>>& Shared() {
  static std::optional<std::vector<Sound>> shared;
  return shared;
}

}  // namespace

std::vector<Sound> ReadSoundsText(std::string_view text, std::string_view file, bool loadClips) {
  std::vector<Sound> sounds;
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    Error(file, "is not a JSON object; no sound will play");
    return sounds;
  }
  auto list = root.find("sounds");
  if (list == root.end() || !list->is_array()) {
    Error(file, "has no list \"sounds\"; no sound will play");
    return sounds;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    if (!entry.is_object()) {
      Error(file, "sounds[" + std::to_string(i) + "] is not an object; skipped");
      continue;
    }
    Sound s;
    ReadField(entry, "name", s.name, file, "sounds[" + std::to_string(i) + "]");
    const std::string where = EntryName(i, s);
    ReadField(entry, "volume", s.volume, file, where);
    ReadField(entry, "pitch", s.pitch, file, where);
    ReadField(entry, "loop", s.loop, file, where);
    ReadField(entry, "music", s.music, file, where);
    std::string clip;
    ReadField(entry, "clip", clip, file, where);
    if (clip.empty()) {
      Error(file, where + ": no \"clip\"; the sound is silent");
    } else if (loadClips) {
      auto path = engine::files::FindAsset(clip);
      std::string error;
      if (!path) {
        Error(file, where + ": clip \"" + clip + "\" is in no asset folder; the sound is silent");
      } else if (!(s.clip = engine::AudioClip::Load(*path, &error))) {
        Error(file, where + ": clip \"" + clip + "\" cannot be loaded (" + error + "); the sound is silent");
      }
    }
    sounds.push_back(std::move(s));
  }
  return sounds;
}

std::vector<Sound> LoadSounds() {
  auto path = engine::files::FindAsset(std::string(kSoundsFile));
  if (!path) {
    Error(kSoundsFile, "not found in any asset folder; no sound will play");
    return {};
  }
  std::string error;
  auto text = engine::files::ReadText(*path, &error);
  if (!text) {
    Error(kSoundsFile, "cannot be read (" + error + "); no sound will play");
    return {};
  }
  return ReadSoundsText(*text, kSoundsFile);
}

const std::vector<Sound>& SharedSounds() {
  auto& shared = Shared();
  if (!shared) shared = LoadSounds();
  return *shared;
}

void ResetSharedSounds() { Shared().reset(); }

}  // namespace audio
