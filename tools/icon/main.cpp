// ko_icon_tool: draws the game's icon art (an SVG) as a square PNG for the
// browser page's manifest and home-screen icons, run by the browser build.
//
//   ko_icon_tool <icon.svg> <out.png> <size> <background #rrggbb>
//
// The picture sits centred on the background at 70% of the side, inside the
// circle a phone may cut an icon to, so one file serves as a plain and as a
// maskable icon. Fails with a message when the art cannot be read or drawn
// or the PNG cannot be written.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kArtShare = 0.70;

int Fail(const std::string& text) {
  std::fprintf(stderr, "ko_icon_tool: %s\n", text.c_str());
  return 1;
}

bool ParseColour(const std::string& text, Uint8* rgb) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    const std::string part = text.substr(1 + 2 * static_cast<std::size_t>(i), 2);
    const long v = std::strtol(part.c_str(), &end, 16);
    if (*end != '\0') return false;
    rgb[i] = static_cast<Uint8>(v);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <icon.svg> <out.png> <size> <background #rrggbb>\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[3]);
  Uint8 rgb[3];
  if (size < 16 || size > 2048) return Fail(std::string("size must be 16 to 2048 pixels, not ") + argv[3]);
  if (!ParseColour(argv[4], rgb)) return Fail(std::string("background must be #rrggbb, not ") + argv[4]);

  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) return Fail(std::string("cannot open ") + argv[1] + ": " + SDL_GetError());
  const int art = static_cast<int>(size * kArtShare);
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, art, art);
  SDL_RWclose(in);
  if (!picture) return Fail(std::string("cannot draw ") + argv[1] + ": " + IMG_GetError());

  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return Fail(std::string("cannot make the picture: ") + SDL_GetError());
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, rgb[0], rgb[1], rgb[2], 255));
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
  SDL_BlitSurface(picture, nullptr, icon, &at);
  SDL_FreeSurface(picture);
  const int saved = IMG_SavePNG(icon, argv[2]);
  SDL_FreeSurface(icon);
  if (saved != 0) return Fail(std::string("cannot write ") + argv[2] + ": " + IMG_GetError());
  return 0;
}
