/*
 * Plays sounds on a pool of AudioSources made once on waking. Play claims an idle source, copies
 * the sound's settings onto it and, for a loop, records the pool index; Stop and StopAllLoop use
 * that record to find the source again. `indexEffect` carries the search position from one Play to
 * the next.
 */
#include "audio/gm_audio.h"

#include <cassert>

#include "audio/sound_lookup.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace audio {

void GMAudio::Wake() {
  if (!RegisterInstance(engine::DuplicatePolicy::DestroySelf)) return;
  GetWorld().KeepAcrossLoads(Object());
  auto& store = engine::SettingsStore::Get();
  // Only missing keys are written, so a stored 0 survives a restart.
  if (!store.HasKey("sound")) store.SetInt("sound", 1);
  if (!store.HasKey("music")) store.SetInt("music", 1);
  Init();
}

void GMAudio::Init() {
  assert(numInstantEffect >= 1 && "GMAudio needs a pool of at least one source");
  listEffSource.reserve(static_cast<std::size_t>(numInstantEffect));
  for (int i = 0; i < numInstantEffect; ++i) listEffSource.emplace_back(&Object().AddComponent<engine::AudioSource>());
}

engine::AudioSource* GMAudio::Pooled(int index) const {
  return listEffSource[static_cast<std::size_t>(index)].Get();
}

void GMAudio::Play(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return;
  if (sound->music && engine::SettingsStore::Get().GetInt("music", 1) == 0) return;
  // Must come before the search, which reads the pool at `indexEffect`.
  if (listEffSource.empty()) return;  // not awake (a copy that destroyed itself)

  // One pass at most over the pool, starting at indexEffect.
  for (int tried = 0; Pooled(indexEffect)->IsPlaying();) {
    // With six sources and a start at 4, the search tries 4, 5, 0, 1, 2, 3; the sixth step brings
    // the index back to 4.
    indexEffect = (indexEffect + 1) % numInstantEffect;
    if (++tried == numInstantEffect) return;  // all busy, back where it began: the new sound is dropped
  }
  engine::AudioSource& source = *Pooled(indexEffect);
  source.pitch = sound->pitch;
  source.volume = sound->volume;
  source.clip = sound->clip;
  source.loop = sound->loop;
  source.Play();
  if (sound->loop) listCurrentLoop.push_back(AudioLoop{std::string(name), indexEffect});
  indexEffect = (indexEffect + 1) % numInstantEffect;
}

void GMAudio::Stop(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return;
  for (auto it = listCurrentLoop.begin(); it != listCurrentLoop.end(); ++it) {
    // Loops are appended as they start, so the first match is the oldest; one call ends one loop.
    if (it->name != sound->name) continue;
    engine::AudioSource& source = *Pooled(it->index);
    source.Stop();
    source.loop = false;
    listCurrentLoop.erase(it);
    return;
  }
}

void GMAudio::StopAllLoop() {
  // The loop flags stay set; the next Play on each source sets them again.
  const std::size_t count = listCurrentLoop.size();
  // The count is taken beforehand because the list shrinks on each pass; removing the front each
  // time empties it.
  for (std::size_t i = 0; i < count; ++i) {
    Pooled(listCurrentLoop.front().index)->Stop();
    listCurrentLoop.erase(listCurrentLoop.begin());
  }
}

bool GMAudio::IsLooping(std::string_view name) {
  Sound* sound = FindSound(sounds, name);
  if (!sound) return false;
  for (const AudioLoop& loop : listCurrentLoop)
    if (loop.name == sound->name) return true;
  return false;
}

}  // namespace audio
