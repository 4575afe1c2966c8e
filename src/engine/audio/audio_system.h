// The audio output: an OpenAL device and context owned by the World, the
// device copies of clips, and the sources that play them.
//
// Output:
//   Device  the default output device; when none opens, sounds are silent
//           but their timing is kept (audio_source.h).
//   None    no device at all (headless runs).
// The environment variable KO_AUDIO_WAVE=PATH overrides both: the mix is
// written to the WAV file PATH by OpenAL Soft's wave writer, in real time,
// and the file is complete once the AudioSystem is gone. It must be set
// before the first audio device of the process opens (OpenAL reads its
// configuration once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/system.h"

namespace engine {

class AudioClip;
class AudioSource;

enum class AudioOutput { Device, None };

class AudioSystem : public System {
 public:
  explicit AudioSystem(AudioOutput output = AudioOutput::Device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True when sound really goes out (a device or the wave writer).
  bool HasDevice() const { return device_ != nullptr; }
  // The device's name ("" without one).
  const std::string& DeviceName() const { return deviceName_; }
  // Overall volume, 0 … 1.
  void SetMasterVolume(float volume);

  // Sends source setting changes to the device once per frame.
  void Render(World& world) override;

 private:
  friend class AudioSource;
  // The device buffer of `clip`, made on first use; 0 when it cannot be made.
  unsigned BufferOf(const AudioClip& clip);
  // A new device source; 0 when the device has no more.
  unsigned NewSource();
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::uint64_t generation_ = 0;
  std::string deviceName_;
  std::vector<unsigned> buffers_;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
