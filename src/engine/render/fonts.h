// The game's fonts through SDL2_ttf, opened once per pixel size and style.
// The display font is the file named by the "display" field of
// assets/fonts/display_font.json (a path of an installed Debian font package,
// or a file in assets/fonts/); when that is missing the game falls back to
// DejaVu Sans Bold with a warning. TTF_Init runs on first use.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>

namespace engine {

enum class FontStyle { Regular, Bold };

class Fonts {
 public:
  // The display font at `pixelSize` (its em height in pixels); Bold is the
  // same face emboldened. Null only when no font at all can be opened (logged).
  static TTF_Font* Get(int pixelSize, FontStyle style = FontStyle::Regular);
  // The file the display font is read from (resolved once).
  static const std::filesystem::path& DisplayFontPath();
  // Reads fonts/display_font.json from the asset roots now and answers the
  // font file it names, or the fallback (with a warning naming what is missing).
  static std::filesystem::path ResolveDisplayFont();
  // Closes every font and the font library (at exit on its own; the next Get
  // opens them again). Glyph runs made from the closed fonts must be gone.
  static void CloseAll();
};

}  // namespace engine
