/*
 * Fills the table of OpenAL functions with one of two versions of Fill, chosen when the program is
 * built: the browser build copies the addresses of linked functions, the others open a shared
 * library and look each function up by name. LoadOpenAl and Al both go through the one `late`
 * object, so all callers share a table. A function added to OpenAl needs a line in both versions
 * of Fill.
 */
#include "engine/audio/openal_library.h"

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// Nothing is looked up at run time, so this cannot fail and leaves the error text alone; a
// function the library lacks stops the build at linking instead.
bool Fill(OpenAl& table, std::string*) {
  table.alBufferData = &::alBufferData;
  table.alDeleteBuffers = &::alDeleteBuffers;
  table.alDeleteSources = &::alDeleteSources;
  table.alGenBuffers = &::alGenBuffers;
  table.alGenSources = &::alGenSources;
  table.alGetError = &::alGetError;
  table.alGetSourcef = &::alGetSourcef;
  table.alGetSourcei = &::alGetSourcei;
  table.alListenerf = &::alListenerf;
  table.alSource3f = &::alSource3f;
  table.alSourcePause = &::alSourcePause;
  table.alSourcePlay = &::alSourcePlay;
  table.alSourceStop = &::alSourceStop;
  table.alSourcef = &::alSourcef;
  table.alSourcei = &::alSourcei;
  table.alcCloseDevice = &::alcCloseDevice;
  table.alcCreateContext = &::alcCreateContext;
  table.alcDestroyContext = &::alcDestroyContext;
  table.alcGetString = &::alcGetString;
  table.alcMakeContextCurrent = &::alcMakeContextCurrent;
  table.alcOpenDevice = &::alcOpenDevice;
  return true;
}
#else
bool Fill(OpenAl& table, std::string* error) {
  const SharedLibrary library =
      SharedLibrary::Open({"libopenal.so.1", "libopenal.so", "libopenal.1.dylib", "OpenAL32.dll"}, error);
  if (!library.Loaded()) return false;
  // The chain stops at the first Bind that gives false and leaves the later pointers as they were,
  // so the table is usable only when the whole chain gives true.
  return library.Bind(table.alBufferData, "alBufferData", error) &&
         library.Bind(table.alDeleteBuffers, "alDeleteBuffers", error) &&
         library.Bind(table.alDeleteSources, "alDeleteSources", error) &&
         library.Bind(table.alGenBuffers, "alGenBuffers", error) &&
         library.Bind(table.alGenSources, "alGenSources", error) &&
         library.Bind(table.alGetError, "alGetError", error) &&
         library.Bind(table.alGetSourcef, "alGetSourcef", error) &&
         library.Bind(table.alGetSourcei, "alGetSourcei", error) &&
         library.Bind(table.alListenerf, "alListenerf", error) && library.Bind(table.alSource3f, "alSource3f", error) &&
         library.Bind(table.alSourcePause, "alSourcePause", error) &&
         library.Bind(table.alSourcePlay, "alSourcePlay", error) &&
         library.Bind(table.alSourceStop, "alSourceStop", error) && library.Bind(table.alSourcef, "alSourcef", error) &&
         library.Bind(table.alSourcei, "alSourcei", error) &&
         library.Bind(table.alcCloseDevice, "alcCloseDevice", error) &&
         library.Bind(table.alcCreateContext, "alcCreateContext", error) &&
         library.Bind(table.alcDestroyContext, "alcDestroyContext", error) &&
         library.Bind(table.alcGetString, "alcGetString", error) &&
         library.Bind(table.alcMakeContextCurrent, "alcMakeContextCurrent", error) &&
         library.Bind(table.alcOpenDevice, "alcOpenDevice", error);
}
#endif

// Gets the function Fill, not a filled table, so that opening the library can wait for LoadOpenAl.
LateTable<OpenAl> late(Fill);

}  // namespace

const OpenAl* LoadOpenAl(std::string* error) { return late.Get(error); }

// A reference cannot tell of a failed load, so test the result of LoadOpenAl for nullptr before
// coming here.
const OpenAl& Al() { return late.Peek(); }

}  // namespace engine
