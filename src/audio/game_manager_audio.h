// A sound player with one dedicated playback source per sound: play, pause
// and volume per sound, for binding to controls in a scene (no rule of the
// game calls it). Music-flagged sounds do not start while "music" is 0.
//
// One player for the whole run, like GMAudio: the first registers and keeps
// its object across scene loads; a later copy destroys its own object. The
// sources are made when it wakes, set from each sound, and nothing plays
// until asked. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "audio/sound.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"

namespace audio {

class GameManagerAudio : public engine::Component, public engine::SingleInstance<GameManagerAudio> {
 public:
  std::vector<Sound> sounds;  // the designer's list, in order

  // Starts (or restarts from the beginning) the sound's own source.
  virtual void Play(std::string_view name);
  // Pauses the sound's own source.
  virtual void Pause(std::string_view name);
  // Sets the volume of the sound's own source.
  virtual void ControlVolum(std::string_view name, float vol);
  // The volume of the sound's own source (the designer's until ControlVolum
  // changed it); 0 when the sound is missing.
  virtual float DefaultValue(std::string_view name);

 protected:
  void Wake() override;
};

}  // namespace audio
