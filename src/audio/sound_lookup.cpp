/*
 * Scans the list linearly and returns a pointer into the caller's vector, valid until that vector
 * reallocates; an empty name matches the first sound.
 */
#include "audio/sound_lookup.h"

#include <string>

#include "engine/platform/log.h"

namespace audio {

Sound* FindSound(std::vector<Sound>& sounds, std::string_view name) {
  for (Sound& s : sounds)
    if (s.name.find(name) != std::string::npos) return &s;
  engine::log::Warning("Sound: " + std::string(name) + "Missing");
  return nullptr;
}

}  // namespace audio
