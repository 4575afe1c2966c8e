#include "engine/render/fonts.h"

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The open fonts; whatever is still open closes at exit, with the font
// library, so no run ends with fonts the library never freed.
struct OpenFonts {
  std::map<std::pair<int, FontStyle>, TTF_Font*> fonts;
  bool initialised = false;  // TTF_Init ran for these fonts
  ~OpenFonts() { Fonts::CloseAll(); }
};
OpenFonts& Registry() {
  static OpenFonts registry;
  return registry;
}
std::map<std::pair<int, FontStyle>, TTF_Font*>& Open() { return Registry().fonts; }

// The font file named by the README: the path after "display:", else the
// first word ending in ".ttf". Relative names are looked up in fonts/.
std::filesystem::path FontFromReadme() {
  const auto readme = files::FindAsset("fonts/README.md");
  if (!readme) return {};
  const auto text = files::ReadText(*readme);
  if (!text) return {};
  std::string display, first;
  std::istringstream lines(*text);
  std::string line;
  auto strip = [](std::string word) {
    while (!word.empty() && std::string_view("`*\"'(),;").find(word.front()) != std::string_view::npos) word.erase(0, 1);
    while (!word.empty() && std::string_view("`*\"'(),;.:").find(word.back()) != std::string_view::npos &&
           !word.ends_with(".ttf"))
      word.pop_back();
    return word;
  };
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    bool afterDisplay = false;
    while (words >> word) {
      std::string clean = strip(word);
      std::string lower = clean;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "display" || lower == "display:") afterDisplay = true;
      if (!clean.ends_with(".ttf") && !clean.ends_with(".otf")) continue;
      if (first.empty()) first = clean;
      if (afterDisplay && display.empty()) display = clean;
    }
  }
  std::filesystem::path chosen = display.empty() ? first : display;
  if (chosen.empty()) return {};
  if (chosen.is_relative()) {
    if (auto found = files::FindAsset("fonts" / chosen)) return *found;
  }
  return chosen;
}

}  // namespace

std::filesystem::path Fonts::ResolveDisplayFont() {
  std::filesystem::path named = FontFromReadme();
  std::error_code ec;
  if (!named.empty() && std::filesystem::is_regular_file(named, ec)) return named;
  if (named.empty())
    log::Warning("fonts/README.md names no display font; using " + std::string(kFallbackFont));
  else
    log::Warning("the display font " + named.string() + " named in fonts/README.md is not installed; using " +
                 std::string(kFallbackFont));
  return kFallbackFont;
}

const std::filesystem::path& Fonts::DisplayFontPath() {
  static const std::filesystem::path path = ResolveDisplayFont();
  return path;
}

TTF_Font* Fonts::Get(int pixelSize, FontStyle style) {
  if (pixelSize < 1) pixelSize = 1;
  auto& open = Open();
  const auto key = std::make_pair(pixelSize, style);
  if (auto it = open.find(key); it != open.end()) return it->second;
  if (!Registry().initialised) {
    if (TTF_Init() != 0) {
      log::Error(std::string("cannot start the font library: ") + TTF_GetError());
      open.emplace(key, nullptr);
      return nullptr;
    }
    Registry().initialised = true;
  }
  const std::filesystem::path& path = DisplayFontPath();
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelSize);
  if (!font && path != kFallbackFont) {
    log::Error("cannot open the font " + path.string() + ": " + TTF_GetError() + "; using " + kFallbackFont);
    font = TTF_OpenFont(kFallbackFont, pixelSize);
  }
  if (!font) {
    log::Error("cannot open the font " + std::string(kFallbackFont) + ": " + TTF_GetError() + "; text is not drawn");
  } else if (style == FontStyle::Bold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  open.emplace(key, font);
  return font;
}

void Fonts::CloseAll() {
  OpenFonts& registry = Registry();
  for (auto& [key, font] : registry.fonts)
    if (font) TTF_CloseFont(font);
  registry.fonts.clear();
  if (registry.initialised) TTF_Quit();
  registry.initialised = false;
}

}  // namespace engine
