#include "engine/render/image_library.h"

#include <mutex>

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

ImageLibrary table;
bool loaded = false;
std::string fault;

bool Fill(std::string* error) {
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
  if (!library.Loaded() || !library.Bind(init, "IMG_Init", error) ||
      !library.Bind(table.IMG_SavePNG_RW, "IMG_SavePNG_RW", error) ||
      !library.Bind(table.IMG_LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW", error))
    return false;
  // The PNG codec, as the game started it before it loaded the library late.
  init(IMG_INIT_PNG);
  return true;
#endif
}

}  // namespace

const ImageLibrary* LoadImageLibrary(std::string* error) {
  static std::once_flag once;
  std::call_once(once, [] { loaded = Fill(&fault); });
  if (!loaded && error) *error = fault;
  return loaded ? &table : nullptr;
}

}  // namespace engine
