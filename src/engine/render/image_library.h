// The image library's functions the game calls (writing a screenshot,
// reading a picture our own SVG reader does not take), found the first time
// one is needed rather than bound when the game starts: its codecs and
// their libraries are then not loaded before the first frame. Where the
// library is linked in (the browser build) the table holds its functions as
// they are.
#pragma once

#include <SDL_image.h>

#include <string>

namespace engine {

struct ImageLibrary {
  decltype(&::IMG_SavePNG_RW) IMG_SavePNG_RW = nullptr;
  decltype(&::IMG_LoadSizedSVG_RW) IMG_LoadSizedSVG_RW = nullptr;
};

// The table, loaded on the first call (thread-safe, from any thread);
// nullptr, with the reason in `error`, when the library or one of its
// functions is missing.
const ImageLibrary* LoadImageLibrary(std::string* error = nullptr);

}  // namespace engine
