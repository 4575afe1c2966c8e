// The display font named by fonts/display_font.json, its fallback, and fonts by size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/fonts.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
// Checks how the display font's path is resolved from the data file, and how opened fonts are
// shared by size and style. The fixture swaps the global asset roots for a temporary folder, where
// each test writes its data file before resolving. The plain tests at the end use the roots as
// they stand. The DejaVu fonts must be installed for the fixture's tests.
constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// An asset root of its own holding only fonts/display_font.json (and maybe a font).
class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::files::AssetRoots();
    root_ = folder_.emplace("ko_fonts_").Path();
    fs::create_directories(root_ / "fonts");
    // Replacing the whole list keeps the game's own data file from being found instead.
    engine::files::SetAssetRoots({root_});
  }
  void TearDown() override {
    // The roots go back before the folder is deleted, so they never name a folder that is gone.
    engine::files::SetAssetRoots(saved_);
    folder_.reset();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything reads it; a second call replaces the file.
  void Data(const std::string& text) { std::ofstream(root_ / "fonts" / "display_font.json") << text; }
  std::optional<testing_support::TempDir> folder_;
  fs::path root_;
  std::vector<fs::path> saved_;
};

TEST_F(FontFolder, TakesTheInstalledFileTheDataFileNames) {
  // Any installed font other than the fallback stands in for the artist's.
  const fs::path other = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  // Stops here if the font is not installed, rather than failing later as if resolving were at
  // fault.
  ASSERT_TRUE(fs::exists(other));
  Data("{\"display\": \"" + other.string() + "\", \"package\": \"fonts-dejavu-core\"}");
  engine::log::Capture log;
  EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), other);
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "font"));
}

TEST_F(FontFolder, FindsRelativeFilesInTheFontFolder) {
  fs::copy_file(kFallback, root_ / "fonts" / "Ours.ttf");
  Data("{\"display\": \"Ours.ttf\"}");
  EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), root_ / "fonts" / "Ours.ttf");
}

TEST_F(FontFolder, FallsBackWithAWarningNamingWhatIsMissing) {
  struct Case {
    const char* data;  // null: no data file at all
    const char* warning;
  };
  for (const Case& c : {Case{"{\"display\": \"/usr/share/fonts/opentype/nope/Nope-Black.otf\"}", "Nope-Black.otf"},
                        Case{"{\"package\": \"fonts-dosis\"}", "\"display\""},
                        Case{"{\"display\": 12}", "\"display\""},
                        Case{"{\"display\": ", "line 1"},
                        Case{nullptr, "fonts/display_font.json is in none of the asset folders"}}) {
    std::error_code ec;
    // Each case starts without a data file, which the null case relies on. The error code overload
    // reports failure through ec instead of throwing.
    fs::remove(root_ / "fonts" / "display_font.json", ec);
    if (c.data) Data(c.data);
    // A new capture for each case, so an earlier case's warning cannot satisfy this one.
    engine::log::Capture log;
    EXPECT_EQ(engine::Fonts::ResolveDisplayFont(), fs::path(kFallback)) << (c.data ? c.data : "no data file");
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, c.warning)) << (c.data ? c.data : "no data file");
  }
}

TEST(Fonts, TheGamesOwnDataFileNamesTheDosisFont) {
  engine::log::Capture log;
  const fs::path font = engine::Fonts::ResolveDisplayFont();
  EXPECT_EQ(font.filename(), "Dosis-ExtraBold.otf");
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "font"));
}

TEST(Fonts, OpensOncePerSizeAndStyleWithTheAskedHeight) {
  TTF_Font* small = engine::Fonts::Get(20);
  TTF_Font* large = engine::Fonts::Get(40);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // The same pointer means the font was not opened again.
  EXPECT_EQ(engine::Fonts::Get(20), small);
  EXPECT_NE(engine::Fonts::Get(20, engine::FontStyle::Bold), small);
  EXPECT_EQ(TTF_GetFontStyle(engine::Fonts::Get(20, engine::FontStyle::Bold)) & TTF_STYLE_BOLD, TTF_STYLE_BOLD);
  int w20 = 0, h20 = 0, w40 = 0, h40 = 0;
  TTF_SizeUTF8(small, "Knockout", &w20, &h20);
  TTF_SizeUTF8(large, "Knockout", &w40, &h40);
  // Sizes are measured in whole pixels, so doubling the height only roughly doubles the text; the
  // cast avoids integer division.
  EXPECT_NEAR(static_cast<double>(w40) / w20, 2.0, 0.15);
  EXPECT_NEAR(static_cast<double>(h40) / h20, 2.0, 0.15);
  EXPECT_EQ(engine::Fonts::Get(0), engine::Fonts::Get(1));  // sizes below 1 clamp
}

}  // namespace
