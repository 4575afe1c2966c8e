/*
 * Gives each sound in the list its own AudioSource on waking; the other methods look the sound up
 * by name and act on that source. An unknown name, or a source that is gone, makes a call do
 * nothing, or answer 0.
 */
#include "audio/game_manager_audio.h"

#include "audio/sound_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace audio {

void GameManagerAudio::Wake() {
  // A duplicate leaves before any sources are added.
  if (!RegisterInstance(engine::DuplicatePolicy::DestroySelf)) return;
  GetWorld().KeepAcrossLoads(Object());
  for (Sound& s : sounds) {
    auto& source = Object().AddComponent<engine::AudioSource>();
    source.clip = s.clip;
    source.volume = s.volume;
    source.pitch = s.pitch;
    source.loop = s.loop;
    s.source = &source;
  }
}

void GameManagerAudio::Play(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return;
  // Read at each Play, with a missing key counting as on. It only prevents a start; music already
  // playing goes on.
  if (sound->music && engine::SettingsStore::Get().GetInt("music", 1) == 0) return;
  if (auto* source = sound->source.Get()) source->Play();
}

void GameManagerAudio::Pause(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return;
  if (auto* source = sound->source.Get()) source->Pause();
}

void GameManagerAudio::ControlVolum(std::string_view name, float vol) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return;
  if (auto* source = sound->source.Get()) source->volume = vol;
}

float GameManagerAudio::DefaultValue(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return 0;
  auto* source = sound->source.Get();
  return source ? source->volume : 0;
}

}  // namespace audio
