/*
 * Opens the first library in a list that SDL can load and looks up symbols in it. If none loads,
 * the result has no handle, and Find reports that without asking SDL.
 */
#include "engine/platform/shared_library.h"

#include <SDL.h>

namespace engine {

SharedLibrary SharedLibrary::Open(std::initializer_list<const char*> names, std::string* error) {
  SharedLibrary library;
  std::string tried;
  for (const char* name : names) {
    library.handle_ = SDL_LoadObject(name);
    if (library.handle_) return library;
    // Gathered at each failure, before the next attempt can replace SDL's message.
    tried += (tried.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  if (error) *error = tried.empty() ? "no library named" : tried;
  return library;
}

void* SharedLibrary::Find(const char* symbol, std::string* error) const {
  if (!handle_) {
    if (error) *error = std::string("no library to find ") + symbol + " in";
    return nullptr;
  }
  void* address = SDL_LoadFunction(handle_, symbol);
  if (!address && error) *error = SDL_GetError();
  return address;
}

}  // namespace engine
