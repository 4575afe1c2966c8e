// The audio library's functions the game calls, found when a device is
// first opened rather than bound when the game starts: a run without sound
// output (headless, tests) never loads the library, and one with it loads
// it after the first frame's libraries. Where the library is linked in
// (the browser build) the table holds its functions as they are.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace engine {

struct OpenAl {
  decltype(&::alBufferData) alBufferData = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alGetSourcef) alGetSourcef = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alListenerf) alListenerf = nullptr;
  decltype(&::alSource3f) alSource3f = nullptr;
  decltype(&::alSourcePause) alSourcePause = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alcGetString) alcGetString = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
};

// The table, loaded on the first call (thread-safe); nullptr, with the
// reason in `error` (the first time only), when the library or one of its
// functions is missing: sounds are then silent.
const OpenAl* LoadOpenAl(std::string* error = nullptr);
// The table once LoadOpenAl succeeded (only code behind an open device
// calls it).
const OpenAl& Al();

}  // namespace engine
