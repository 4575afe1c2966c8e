// One sound of the designer's list: what callers ask for by name and how it
// plays. Both players (GMAudio, GameManagerAudio) read these records and
// never change them, except the dedicated source GameManagerAudio attaches.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/handle.h"

namespace audio {

struct Sound {
  std::string name = "New Audio";                 // callers' names are looked up in it (sound_lookup.h)
  std::shared_ptr<const engine::AudioClip> clip;  // the sound data; none plays silence
  float volume = 0.7f;                            // designer range 0 … 1
  float pitch = 1.0f;                             // designer range 0.5 … 1.5
  bool loop = false;                              // repeats until stopped
  bool music = false;                             // does not start while "music" is 0
  engine::Ref<engine::AudioSource> source;        // GameManagerAudio's own source for it
};

}  // namespace audio
