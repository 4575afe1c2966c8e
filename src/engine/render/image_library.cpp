/*
 * Looks up two SDL_image functions by name on desktop or takes their linked addresses under
 * Emscripten, starts PNG support, and hands the table out through one LateTable object.
 */
#include "engine/render/image_library.h"

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

bool Fill(ImageLibrary& table, std::string* error) {
#ifdef __EMSCRIPTEN__
  (void)error;
  table.IMG_SavePNG_RW = &::IMG_SavePNG_RW;
  table.IMG_LoadSizedSVG_RW = &::IMG_LoadSizedSVG_RW;
  IMG_Init(IMG_INIT_PNG);
  return true;
#else
  const SharedLibrary library = SharedLibrary::Open(
      {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"}, error);
  int (*init)(int) = nullptr;
  // The first name that cannot be bound ends the chain, possibly with the table half filled; init
  // stays local because only this function calls it.
  if (!library.Loaded() || !library.Bind(init, "IMG_Init", error) ||
      !library.Bind(table.IMG_SavePNG_RW, "IMG_SavePNG_RW", error) ||
      !library.Bind(table.IMG_LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW", error))
    return false;
  // Screenshots are written as PNG.
  init(IMG_INIT_PNG);
  return true;
#endif
}

LateTable<ImageLibrary> late(Fill);

}  // namespace

const ImageLibrary* LoadImageLibrary(std::string* error) { return late.Get(error); }

}  // namespace engine
