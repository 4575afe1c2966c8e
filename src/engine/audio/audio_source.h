// A playback source attached to a scene object: a clip, its volume, pitch and
// loop flag, and play (from the start), stop, pause. Changes of volume, pitch
// and loop reach a playing sound within the frame.
//
// Without an output device (headless runs, a machine with no sound card, a
// world without AudioSystem) a source still keeps its playing state by the
// clip's length at its pitch, measured in unscaled game time, so game logic
// that asks IsPlaying behaves as with sound. On a device, a clip still being
// decoded (audio_clip.h) starts once it is: the music may begin a moment
// after the scene, never holding up a frame.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;
  Component* CloneTo(GameObject& target) const override;

  std::shared_ptr<const AudioClip> clip;  // none: Play does nothing
  float volume = 1;                        // 0 … 1
  float pitch = 1;                         // playback speed factor, > 0
  bool loop = false;

  // Starts the clip from its beginning (also after Pause).
  void Play();
  // Stops and rewinds.
  void Stop();
  // Holds the sound where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // True while the clip sounds (not paused, not ended).
  bool IsPlaying() const;
  bool IsPaused() const;
  // Seconds into the clip at pitch 1 (0 when stopped).
  float Time() const;

 protected:
  void Wake() override;
  void Deactivated() override;
  void Destroyed() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  // Pushes volume, pitch and loop to the device when they changed.
  void Sync();
  void Release();
  // Clock-kept position for sources without a device.
  double TrackedPosition() const;

  AudioSystem* system_ = nullptr;
  unsigned alSource_ = 0;  // 0: no device source
  // Played on the device before its clip was decoded: the device starts it
  // from the beginning in the first Sync after the samples are there.
  bool awaitingClip_ = false;
  State state_ = State::Stopped;
  double startedAt_ = 0;    // unscaled time when playing resumed
  double heldPosition_ = 0; // position reached before the last resume
  float sentVolume_ = -1, sentPitch_ = -1;
  int sentLoop_ = -1;
};

}  // namespace engine
