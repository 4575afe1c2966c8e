// The installed game: `cmake --install` puts a stripped binary in bin/ and
// every file the game reads at run time under share/knockout/assets (the
// art, the catalogue, the built sounds, the font's data file), and the
// installed binary runs from them, with its display font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/fonts.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = folder_.emplace("ko_install_").Path();
    const std::string command =
        "cmake --install \"" + std::string(KO_BINARY_DIR) + "\" --prefix \"" + prefix_.string() + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    assets_ = prefix_ / "share" / "knockout" / "assets";
  }
  void TearDown() override { folder_.reset(); }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::optional<testing_support::TempDir> folder_;
  fs::path prefix_, assets_;
};

TEST_F(InstalledGame, TheBinaryIsStripped) {
  const fs::path binary = prefix_ / "bin" / "knockout";
  ASSERT_TRUE(fs::is_regular_file(binary));
  const std::string bytes = Read(binary);
  // The section names of a symbol table and of debug information.
  EXPECT_EQ(bytes.find(".symtab"), std::string::npos);
  EXPECT_EQ(bytes.find(".debug_info"), std::string::npos);
  EXPECT_LT(fs::file_size(binary), fs::file_size(KO_GAME_EXE));
}

TEST_F(InstalledGame, HoldsEveryFileTheGameReads) {
  // Every asset of the source tree but the folder notes, and every built sound.
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(KO_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    const fs::path relative = fs::relative(entry.path(), fs::path(KO_SOURCE_DIR) / "assets");
    EXPECT_TRUE(fs::is_regular_file(assets_ / relative)) << relative;
    ++checked;
  }
  for (const auto& entry : fs::directory_iterator(fs::path(KO_BINARY_DIR) / "assets" / "sounds")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_TRUE(fs::is_regular_file(assets_ / "sounds" / entry.path().filename())) << entry.path().filename();
    ++checked;
  }
  EXPECT_GT(checked, 100);
  EXPECT_TRUE(fs::is_regular_file(assets_ / "fonts" / "display_font.json"));
}

TEST_F(InstalledGame, NamesItsDisplayFontFromItsOwnFiles) {
  const std::vector<fs::path> saved = engine::files::AssetRoots();
  engine::files::SetAssetRoots({assets_});
  engine::log::Capture log;
  const fs::path font = engine::Fonts::ResolveDisplayFont();
  engine::files::SetAssetRoots(saved);
  EXPECT_EQ(font.filename(), "Dosis-ExtraBold.otf");
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "font"));
}

TEST_F(InstalledGame, RunsWithItsDisplayFont) {
  const fs::path log = prefix_ / "run.log";
  const std::string command = "cd \"" + prefix_.string() + "\" && ASAN_OPTIONS=detect_leaks=0 \"" +
                              (prefix_ / "bin" / "knockout").string() + "\" --headless --frames 3 --data-dir \"" +
                              (prefix_ / "data").string() + "\" > \"" + log.string() + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(log);
  const std::string out = Read(log);
  EXPECT_EQ(out.find("font"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

}  // namespace
