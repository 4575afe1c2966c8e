/*
 * Plays a clip in one of two ways: through an OpenAL source while alSource_ is nonzero, or by
 * arithmetic on the unscaled clock while it is 0. Play chooses the way, and on the first the
 * device itself is asked for state and position. While a device source waits for its clip to be
 * decoded, state_ alone answers those queries. Sync, which AudioSystem::Render calls on registered
 * sources, ends that wait and passes on changed settings.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal_library.h"
#include "engine/platform/frame_probe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// OpenAL refuses a pitch of 0 or less.
constexpr float kMinPitch = 0.01f;

}  // namespace

// Copies only the settings: the new source starts stopped, without a device source, and joins a
// system in its own Wake.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop) {}

AudioSource::~AudioSource() {
  if (system_) {
    Release();
    system_->Unregister(*this);
  }
}

Component* AudioSource::CloneTo(GameObject& target) const { return &target.AddComponent<AudioSource>(*this); }

void AudioSource::Wake() {
  system_ = GetWorld().GetSystem<AudioSystem>();
  if (system_) system_->Register(*this);
}

void AudioSource::Deactivated() { Stop(); }

void AudioSource::Destroyed() {
  if (!system_) return;
  Release();
  system_->Unregister(*this);
  // Null keeps the destructor from releasing and unregistering a second time.
  system_ = nullptr;
}

void AudioSource::Release() {
  awaitingClip_ = false;
  if (!alSource_) return;
  Al().alSourceStop(alSource_);
  Al().alSourcei(alSource_, AL_BUFFER, 0);
  Al().alDeleteSources(1, &alSource_);
  alSource_ = 0;
}

void AudioSource::Sync() {
  if (awaitingClip_ && clip && clip->Decoded()) {
    awaitingClip_ = false;
    // A source paused during the wait gets its buffer but is not started; UnPause then plays it.
    // One stopped meanwhile has cleared awaitingClip_ and never gets here.
    if (state_ != State::Stopped) {
      Al().alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(system_->BufferOf(*clip)));
      sentVolume_ = sentPitch_ = -1;
      sentLoop_ = -1;
      if (state_ == State::Playing) Al().alSourcePlay(alSource_);
    }
  }
  if (!alSource_) {
    // A pitch change of a clock-kept sound counts from now on.
    if (state_ == State::Playing && pitch != sentPitch_) {
      // Banks the position at the old pitch before the clock restarts: 2 s at pitch 1, then 3 s at
      // pitch 2, gives 2 + 3 × 2 = 8.
      heldPosition_ = TrackedPosition();
      startedAt_ = time::UnscaledNow();
      sentPitch_ = pitch;
    }
    return;
  }
  if (volume != sentVolume_) Al().alSourcef(alSource_, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  if (pitch != sentPitch_) Al().alSourcef(alSource_, AL_PITCH, std::max(kMinPitch, pitch));
  if (static_cast<int>(loop) != sentLoop_) Al().alSourcei(alSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  sentVolume_ = volume;
  sentPitch_ = pitch;
  sentLoop_ = loop;
}

void AudioSource::Play() {
  if (!clip) {
    Stop();
    return;
  }
  frame_probe::Note(frame_probe::Event::SoundStarted);
  if (system_ && system_->HasDevice() && !alSource_) alSource_ = system_->NewSource();
  // BufferOf reads the clip's Fault, which blocks until decoding ends, so an undecoded clip is
  // left to Sync.
  awaitingClip_ = alSource_ && !clip->Decoded();
  if (awaitingClip_) {
    Al().alSourceStop(alSource_);
    Al().alSourcei(alSource_, AL_BUFFER, 0);
  } else if (alSource_) {
    // OpenAL rejects a buffer change on a playing or paused source, so the stop must come first.
    Al().alSourceStop(alSource_);
    Al().alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(system_->BufferOf(*clip)));
    sentVolume_ = sentPitch_ = -1;
    sentLoop_ = -1;
    Sync();
    Al().alSourcePlay(alSource_);
  }
  state_ = State::Playing;
  startedAt_ = time::UnscaledNow();
  heldPosition_ = 0;
  sentPitch_ = pitch;
}

void AudioSource::Stop() {
  if (alSource_) Al().alSourceStop(alSource_);
  awaitingClip_ = false;
  state_ = State::Stopped;
  heldPosition_ = 0;
}

void AudioSource::Pause() {
  if (awaitingClip_) {
    if (state_ == State::Playing) state_ = State::Paused;
    return;
  }
  if (alSource_) {
    ALint s = 0;
    Al().alGetSourcei(alSource_, AL_SOURCE_STATE, &s);
    // A sound that has ended by itself leaves state_ at Playing, so the device is asked.
    if (s == AL_PLAYING) {
      Al().alSourcePause(alSource_);
      state_ = State::Paused;
    }
    return;
  }
  if (!IsPlaying()) return;
  heldPosition_ = TrackedPosition();
  state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (!IsPaused()) return;
  if (alSource_ && !awaitingClip_) Al().alSourcePlay(alSource_);
  state_ = State::Playing;
  startedAt_ = time::UnscaledNow();
  sentPitch_ = pitch;
}

double AudioSource::TrackedPosition() const {
  if (state_ == State::Stopped) return 0;
  if (state_ == State::Paused) return heldPosition_;
  return heldPosition_ + (time::UnscaledNow() - startedAt_) * std::max(kMinPitch, sentPitch_);
}

bool AudioSource::IsPlaying() const {
  if (awaitingClip_) return state_ == State::Playing;
  if (alSource_) {
    ALint s = 0;
    Al().alGetSourcei(alSource_, AL_SOURCE_STATE, &s);
    return s == AL_PLAYING;
  }
  if (state_ != State::Playing || !clip) return false;
  // A one-shot ends once its tracked position reaches the clip's length, though state_ stays
  // Playing; a loop runs until stopped or paused.
  return loop || TrackedPosition() < clip->Duration();
}

bool AudioSource::IsPaused() const {
  if (awaitingClip_) return state_ == State::Paused;
  if (alSource_) {
    ALint s = 0;
    Al().alGetSourcei(alSource_, AL_SOURCE_STATE, &s);
    return s == AL_PAUSED;
  }
  return state_ == State::Paused;
}

float AudioSource::Time() const {
  if (!clip || awaitingClip_) return 0;
  if (alSource_) {
    ALfloat seconds = 0;
    Al().alGetSourcef(alSource_, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  if (!IsPlaying() && !IsPaused()) return 0;
  const double position = TrackedPosition();
  const double length = clip->Duration();
  // A looping 4 s clip at position 10 reports 2. A finished one-shot has already returned 0 above.
  return static_cast<float>(loop && length > 0 ? std::fmod(position, length) : std::min(position, length));
}

}  // namespace engine
