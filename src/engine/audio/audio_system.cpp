#include "engine/audio/audio_system.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_library.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Every device opened in the process gets a new number, so a clip's buffer
// made for an earlier device is never taken for one of the present device.
std::uint64_t NextGeneration() {
  static std::uint64_t generation = 0;
  return ++generation;
}

// OpenAL Soft picks its backend and the wave writer's file from its
// configuration; ALSOFT_CONF names an extra configuration file, read last,
// once, when the library starts. The file is made new under a name no one
// else can have chosen (never through a link left in a shared temporary
// folder) and is removed once the device is open.
std::string ConfigureWaveWriter(const std::string& wavePath) {
  std::error_code ec;
  const auto folder = std::filesystem::temp_directory_path(ec);
  std::string conf = ((ec ? std::filesystem::path(".") : folder) / "knockout-openal-XXXXXX.conf").string();
  const int fd = ::mkstemps(conf.data(), 5);
  if (fd < 0) {
    log::Error("Audio: cannot make an OpenAL configuration beside " + conf + " for KO_AUDIO_WAVE");
    return {};
  }
  const std::string text = "[general]\ndrivers=wave\n[wave]\nfile=" + wavePath + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) {
    ::unlink(conf.c_str());
    log::Error("Audio: cannot write the OpenAL configuration " + conf + " for KO_AUDIO_WAVE");
    return {};
  }
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  return conf;
}

}  // namespace

AudioSystem::AudioSystem(AudioOutput output) {
  const char* wave = std::getenv("KO_AUDIO_WAVE");
  bool open = output == AudioOutput::Device;
  std::string conf;
  if (wave && *wave) {
    conf = ConfigureWaveWriter(wave);
    open = !conf.empty();
  }
  if (!open) {
    log::Info("Audio: no output device; sounds are silent and keep their timing");
    return;
  }
  // The library is loaded only now that a device is wanted.
  std::string missing;
  if (!LoadOpenAl(&missing)) {
    if (!conf.empty()) ::unlink(conf.c_str());
    log::Warning("Audio: the audio library cannot be loaded (" + missing + "); sounds are silent and keep their timing");
    return;
  }
  ALCdevice* device = Al().alcOpenDevice(nullptr);
  if (!conf.empty()) ::unlink(conf.c_str());
  if (!device) {
    log::Warning("Audio: no output device could be opened; sounds are silent and keep their timing");
    return;
  }
  ALCcontext* context = Al().alcCreateContext(device, nullptr);
  if (!context || !Al().alcMakeContextCurrent(context)) {
    if (context) Al().alcDestroyContext(context);
    Al().alcCloseDevice(device);
    log::Warning("Audio: the output device gave no context; sounds are silent and keep their timing");
    return;
  }
  device_ = device;
  context_ = context;
  generation_ = NextGeneration();
  if (const ALCchar* name = Al().alcGetString(device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  log::Info("Audio: playing on \"" + deviceName_ + "\"" + (wave && *wave ? std::string(" into ") + wave : ""));
}

AudioSystem::~AudioSystem() {
  // Sources normally die with their objects before the systems; any left go
  // silent here so the buffers can be freed.
  for (AudioSource* s : sources_) {
    s->Release();
    s->system_ = nullptr;
  }
  sources_.clear();
  if (!device_) return;
  if (!buffers_.empty()) Al().alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  Al().alcMakeContextCurrent(nullptr);
  Al().alcDestroyContext(static_cast<ALCcontext*>(context_));
  Al().alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioSystem::SetMasterVolume(float volume) {
  if (device_) Al().alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

unsigned AudioSystem::BufferOf(const AudioClip& clip) {
  if (!device_) return 0;
  if (clip.bufferDevice_ == generation_) return clip.buffer_;
  if (!clip.Fault().empty()) {
    log::Error("Audio: clip \"" + clip.Name() + "\" " + clip.Fault() + "; it is silent");
    clip.bufferDevice_ = generation_;  // said once; buffer 0 plays nothing
    clip.buffer_ = 0;
    return 0;
  }
  Al().alGetError();
  ALuint buffer = 0;
  Al().alGenBuffers(1, &buffer);
  const auto& samples = clip.Samples();
  Al().alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip.SampleRate());
  if (Al().alGetError() != AL_NO_ERROR) {
    Al().alDeleteBuffers(1, &buffer);
    log::Error("Audio: clip \"" + clip.Name() + "\" cannot be handed to the output device");
    return 0;
  }
  buffers_.push_back(buffer);
  clip.buffer_ = buffer;
  clip.bufferDevice_ = generation_;
  return buffer;
}

unsigned AudioSystem::NewSource() {
  if (!device_) return 0;
  Al().alGetError();
  ALuint source = 0;
  Al().alGenSources(1, &source);
  if (Al().alGetError() != AL_NO_ERROR) {
    log::Warning("Audio: the output device has no more sources; this one keeps its timing silently");
    return 0;
  }
  // Game sounds are not placed in space: every source sits on the listener.
  Al().alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  Al().alSource3f(source, AL_POSITION, 0, 0, 0);
  return source;
}

void AudioSystem::Register(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Render(World&) {
  for (AudioSource* s : sources_) s->Sync();
}

}  // namespace engine
