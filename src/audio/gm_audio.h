// The sound player the game calls: effects and loops on a small fixed pool of
// playback sources that it reuses in turn, and loops stopped again by name.
//
// Play takes the first source that is not playing, starting at `indexEffect`
// (the one after the last used) and trying each source at most once; when all
// of them are busy the new sound is dropped, so a burst of hits never cuts
// off the music or a sound just begun. Music-flagged sounds do not start
// while the settings key "music" is 0 (read at every Play).
//
// One player for the whole run: the first registers and keeps its object
// across scene loads; a copy in a later scene destroys its own object. The
// pool is made when it wakes and never grows. Main thread only. Play of an
// effect allocates nothing.
#pragma once

#include <string_view>
#include <vector>

#include "audio/audio_loop.h"
#include "audio/sound.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/single_instance.h"

namespace audio {

class GMAudio : public engine::Component, public engine::SingleInstance<GMAudio> {
 public:
  std::vector<Sound> sounds;                              // the designer's list, in order
  std::vector<engine::Ref<engine::AudioSource>> listEffSource;  // the pool, filled on waking
  std::vector<AudioLoop> listCurrentLoop;                 // loops started and not stopped, oldest first
  int numInstantEffect = 6;                               // pool size, at least 1
  int indexEffect = 0;                                    // pool position tried first by the next Play

  // Plays the sound found by `name` on a free source of the pool.
  virtual void Play(std::string_view name);
  // Stops the oldest loop whose record holds the found sound's full name.
  virtual void Stop(std::string_view name);
  // Stops every loop Play started.
  virtual void StopAllLoop();
  // True while a loop started for the found sound has not been stopped.
  bool IsLooping(std::string_view name);

 protected:
  void Wake() override;

 private:
  void Init();
  engine::AudioSource* Pooled(int index) const;
};

}  // namespace audio
