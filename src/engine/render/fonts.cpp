/*
 * Get answers from one shared map and goes further only on a miss: it starts the font library if
 * needed, asks for the display font's path, opens that file and stores the outcome. The path comes
 * from a small JSON asset, and each way of failing to read it ends at the fallback font with the
 * reason logged. CloseAll empties the map and stops the library, so pointers handed out earlier
 * are dead after it.
 */
#include "engine/render/fonts.h"

#include <map>
#include <string>
#include <utility>

#include "engine/json_text.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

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

constexpr const char* kFontFile = "fonts/display_font.json";

// The font file named by the "display" field of fonts/display_font.json;
// relative names are looked up in fonts/. Empty, with the reason in
// `problem`, when the file or the field is missing or unreadable.
std::filesystem::path FontFromDataFile(std::string* problem) {
  const auto file = files::FindAsset(kFontFile);
  if (!file) {
    *problem = std::string(kFontFile) + " is in none of the asset folders";
    return {};
  }
  std::string error;
  const auto text = files::ReadText(*file, &error);
  if (!text) {
    *problem = "cannot read " + file->string() + " (" + error + ")";
    return {};
  }
  const auto json = json_text::Parse(*text, &error);
  if (!json) {
    *problem = file->string() + ": " + error;
    return {};
  }
  // A top-level array or number takes the same path as a missing field.
  const auto field = json->is_object() ? json->find("display") : json->end();
  if (field == json->end() || !field->is_string() || field->get<std::string>().empty()) {
    *problem = file->string() + ": the field \"display\" (the font's file) is missing or not a text";
    return {};
  }
  std::filesystem::path chosen = field->get<std::string>();
  if (chosen.is_relative()) {
    // A name such as "a.ttf" is sought as "fonts/a.ttf"; if that is not found, the bare name is
    // returned and then tested against the working directory.
    if (auto found = files::FindAsset("fonts" / chosen)) return *found;
  }
  return chosen;
}

}  // namespace

std::filesystem::path Fonts::ResolveDisplayFont() {
  std::string problem;
  std::filesystem::path named = FontFromDataFile(&problem);
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined counts as not installed instead
  // of throwing.
  if (!named.empty() && std::filesystem::is_regular_file(named, ec)) return named;
  if (named.empty())
    log::Warning(problem + "; using " + std::string(kFallbackFont));
  else
    log::Warning("the display font " + named.string() + " named in " + kFontFile + " is not installed; using " +
                 std::string(kFallbackFont));
  return kFallbackFont;
}

const std::filesystem::path& Fonts::DisplayFontPath() {
  // Kept past CloseAll, so fonts opened again use the same file even if the JSON has changed
  // since.
  static const std::filesystem::path path = ResolveDisplayFont();
  return path;
}

TTF_Font* Fonts::Get(int pixelSize, FontStyle style) {
  // Sizes of 0 and below share the entry for size 1.
  if (pixelSize < 1) pixelSize = 1;
  auto& open = Open();
  const auto key = std::make_pair(pixelSize, style);
  if (auto it = open.find(key); it != open.end()) return it->second;
  if (!Registry().initialised) {
    if (TTF_Init() != 0) {
      log::Error(std::string("cannot start the font library: ") + TTF_GetError());
      // The null is remembered for this key alone; another size or style tries TTF_Init again,
      // since the flag is still false.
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
    // The style belongs to the font object, which is why Bold and Regular of one size are opened
    // separately.
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A failed open is stored as null too, so text drawn every frame does not retry the file and log
  // again until CloseAll.
  open.emplace(key, font);
  return font;
}

void Fonts::CloseAll() {
  OpenFonts& registry = Registry();
  for (auto& [key, font] : registry.fonts)
    if (font) TTF_CloseFont(font);
  registry.fonts.clear();
  // Fonts must be closed before the library stops, and this one call balances the one successful
  // TTF_Init.
  if (registry.initialised) TTF_Quit();
  registry.initialised = false;
}

}  // namespace engine
