// The display font named by fonts/README.md, its fallback, and fonts by size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/fonts.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// An asset root of its own holding only fonts/README.md (and maybe a font).
class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::files::AssetRoots();
    root_ = fs::temp_directory_path() / ("ko_fonts_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "fonts");
    engine::files::SetAssetRoots({root_});
  }
  void TearDown() override {
    engine::files::SetAssetRoots(saved_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Readme(const std::string& text) { std::ofstream(root_ / "fonts" / "README.md") << text; }
  fs::path root_;
  std::vector<fs::path> saved_;
};

TEST_F(FontFolder, TakesTheInstalledFileTheReadmeNames) {
  // Any installed font other than the fallback stands in for the artist's.
  const fs::path other = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  ASSERT_TRUE(fs::exists(other));
  Readme("# The game's font\n\nDisplay: `" + other.string() + "` (package fonts-dejavu-core)\n");
  engine::log::Capture log;
  EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), other);
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "font"));
}

TEST_F(FontFolder, PrefersTheDisplayLineAndFindsRelativeFilesInTheFontFolder) {
  fs::copy_file(kFallback, root_ / "fonts" / "Ours.ttf");
  Readme("Body text: /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf\n- display: Ours.ttf\n");
  EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), root_ / "fonts" / "Ours.ttf");
}

TEST_F(FontFolder, FallsBackWithAWarningNamingWhatIsMissing) {
  struct Case {
    const char* readme;  // null: no README at all
    const char* warning;
  };
  for (const Case& c : {Case{"File used by the game: `/usr/share/fonts/opentype/nope/Nope-Black.otf`", "Nope-Black.otf"},
                        Case{"A font will be chosen later.", "names no display font"},
                        Case{nullptr, "names no display font"}}) {
    std::error_code ec;
    fs::remove(root_ / "fonts" / "README.md", ec);
    if (c.readme) Readme(c.readme);
    engine::log::Capture log;
    EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), fs::path(kFallback)) << (c.readme ? c.readme : "no README");
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, c.warning)) << (c.readme ? c.readme : "no README");
  }
}

TEST(Fonts, OpensOncePerSizeAndStyleWithTheAskedHeight) {
  TTF_Font* small = engine::Fonts::Get(20);
  TTF_Font* large = engine::Fonts::Get(40);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(engine::Fonts::Get(20), small);
  EXPECT_NE(engine::Fonts::Get(20, engine::FontStyle::Bold), small);
  EXPECT_EQ(TTF_GetFontStyle(engine::Fonts::Get(20, engine::FontStyle::Bold)) & TTF_STYLE_BOLD, TTF_STYLE_BOLD);
  int w20 = 0, h20 = 0, w40 = 0, h40 = 0;
  TTF_SizeUTF8(small, "Knockout", &w20, &h20);
  TTF_SizeUTF8(large, "Knockout", &w40, &h40);
  EXPECT_NEAR(static_cast<double>(w40) / w20, 2.0, 0.15);
  EXPECT_NEAR(static_cast<double>(h40) / h20, 2.0, 0.15);
  EXPECT_EQ(engine::Fonts::Get(0), engine::Fonts::Get(1));  // sizes below 1 clamp
}

}  // namespace
