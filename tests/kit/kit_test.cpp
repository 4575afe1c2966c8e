// The Kit contact sheet: the list of sprites it pages through, and the real
// game binary drawing it headless, page after page, into screenshots that
// are PNGs of the asked size, full of distinct colours, free of the magenta
// boxes of missing pictures, and different from page to page.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/catalogue.h"
#include "engine/platform/files.h"
#include "demo/kit_scene.h"
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceAssets = fs::path(KO_SOURCE_DIR) / "assets";

// Ids of the .svg files under `art`, found without the scene's code.
std::set<std::string> SvgIdsUnder(const fs::path& art) {
  std::set<std::string> ids;
  for (const auto& entry : fs::recursive_directory_iterator(art)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    std::string id = entry.path().lexically_relative(art).generic_string();
    ids.insert(id.substr(0, id.size() - 4));
  }
  return ids;
}

std::string FolderOf(const std::string& id) {
  const auto slash = id.rfind('/');
  return slash == std::string::npos ? "" : id.substr(0, slash);
}

// --- the sprite list -------------------------------------------------------

class KitSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::files::AssetRoots();
    extra_ = folder_.emplace("ko_kit_roots_").Path();
  }
  void TearDown() override {
    engine::files::SetAssetRoots(saved_);
    folder_.reset();
  }
  void AddFile(const fs::path& relative) {
    fs::create_directories((extra_ / relative).parent_path());
    std::ofstream(extra_ / relative) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
  }
  std::vector<fs::path> saved_;
  std::optional<testing_support::TempDir> folder_;
  fs::path extra_;
};

TEST_F(KitSprites, EverySvgOfTheArtFolderOnceGroupedByFolderThenName) {
  engine::files::SetAssetRoots({kSourceAssets});
  const std::vector<std::string> ids = demo::KitSpriteIds();
  const std::set<std::string> expected = SvgIdsUnder(kSourceAssets / "art");
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), expected);
  EXPECT_EQ(ids.size(), expected.size()) << "an id is listed twice";
  // A folder's pictures stand together, its own files before its subfolders,
  // and by name inside it: "ui/white" comes before "ui/digits/digit_0".
  std::set<std::string> closed;
  for (std::size_t i = 1; i < ids.size(); ++i) {
    const std::string a = FolderOf(ids[i - 1]), b = FolderOf(ids[i]);
    if (a == b) {
      EXPECT_LT(ids[i - 1], ids[i]);
    } else {
      EXPECT_LT(a, b) << ids[i - 1] << " before " << ids[i];
      closed.insert(a);
      EXPECT_FALSE(closed.count(b)) << "folder " << b << " appears twice";
    }
  }
}

TEST_F(KitSprites, RootsAreMergedAndOnlySvgFilesCount) {
  AddFile("art/zz_new/extra.svg");
  AddFile("art/fx/coin.svg");           // also in the source tree: listed once
  AddFile("art/fx/notes.txt");          // not a picture
  AddFile("other/outside_art.svg");     // not under art/
  engine::files::SetAssetRoots({extra_, kSourceAssets});
  const std::vector<std::string> ids = demo::KitSpriteIds();
  const std::size_t base = SvgIdsUnder(kSourceAssets / "art").size();
  EXPECT_EQ(ids.size(), base + 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "fx/coin"), 1);
  EXPECT_EQ(ids.back(), "zz_new/extra");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "fx/notes"), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "outside_art"), 0);

  // A root without an art folder adds nothing and breaks nothing.
  engine::files::SetAssetRoots({extra_ / "other", kSourceAssets});
  EXPECT_EQ(demo::KitSpriteIds().size(), base);
}

// --- the game binary drawing the sheets -------------------------------------

// An RGBA copy of a PNG screenshot.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  bool loaded = false;
};

Picture Load(const fs::path& file) {
  Picture p;
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  if (std::string(magic, 8) != "\x89PNG\r\n\x1a\n") return p;
  SDL_Surface* image = IMG_Load(file.string().c_str());
  if (!image) return p;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(image);
  if (!rgb) return p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < p.width; ++x) p.pixels[static_cast<std::size_t>(y) * p.width + x] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  p.loaded = true;
  return p;
}

std::size_t DistinctColours(const Picture& p) {
  return std::unordered_set<std::uint32_t>(p.pixels.begin(), p.pixels.end()).size();
}

// Pixels of the strong magenta (drawn at 85 % over the card) the renderer
// puts where a picture cannot be read; no art of the kit uses that colour.
std::size_t MagentaPixels(const Picture& p) {
  return static_cast<std::size_t>(std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t c) {
    const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return r >= 200 && b >= 200 && g <= 40;
  }));
}

// Share of pixels that differ between two pictures of one size.
double DifferentShare(const Picture& a, const Picture& b) {
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  return static_cast<double>(differ) / static_cast<double>(a.pixels.size());
}

class KitSheets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempDir("ko_kit_");
    dir_ = &folder_->Path();
    // First the page count, from the run's summary line …
    const nlohmann::json first = Run("--frames 1", "count");
    ASSERT_TRUE(first.contains("kitPages")) << first.dump();
    pages_ = first["kitPages"].get<int>();
    sprites_ = first["kitSprites"].get<int>();
    ASSERT_GT(pages_, 1);
    // … then one run through every page and back to the first.
    const int k = demo::kKitFramesPerPage;
    std::string shots;
    const auto at = [](int frame, const std::string& shot) {
      return " --screenshot-at " + testing_support::ShellWord(std::to_string(frame) + ":" + shot);
    };
    for (int p = 0; p < pages_; ++p) shots += at(p * k + k / 2, Shot(p));
    shots += at(0, Shot("first_frame")) + at(k - 1, Shot("page1_last_frame")) + at(k, Shot("page2_first_frame")) +
             at(pages_ * k, Shot("wrapped"));
    const nlohmann::json all = Run("--frames " + std::to_string(pages_ * k + 1) + shots, "all");
    ASSERT_EQ(all.value("scene", ""), "Kit") << all.dump();
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
    dir_ = nullptr;
  }

  static std::string Shot(int page) { return Shot("page" + std::to_string(page + 1)); }
  static std::string Shot(const std::string& name) { return (*dir_ / (name + ".png")).string(); }

  // Runs the game headless on the Kit scene; its summary line, or null.
  static nlohmann::json Run(const std::string& arguments, const std::string& tag) {
    const fs::path out = *dir_ / (tag + ".out");
    const std::string command = testing_support::ShellWord(KO_GAME_EXE) + " --headless --scene Kit --fixed-dt 0.0166667 " +
                                "--summary --data-dir " + testing_support::ShellWord(*dir_ / "data") + " " + arguments + " > " +
                                testing_support::ShellWord(out) + " 2> " + testing_support::ShellWord(*dir_ / (tag + ".err"));
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line.front() == '{') last = line;
    return nlohmann::json::parse(last, nullptr, false);
  }

  static testing_support::TempDir* folder_;
  static const fs::path* dir_;
  static int pages_;
  static int sprites_;
};

testing_support::TempDir* KitSheets::folder_ = nullptr;
const fs::path* KitSheets::dir_ = nullptr;
int KitSheets::pages_ = 0;
int KitSheets::sprites_ = 0;

TEST_F(KitSheets, PagesHoldEverySpriteAndEverySkin) {
  const auto svgs = SvgIdsUnder(kSourceAssets / "art");
  EXPECT_EQ(static_cast<std::size_t>(sprites_), svgs.size());
  engine::files::SetAssetRoots({kSourceAssets});
  const data::Catalogue catalogue = data::LoadCatalogue();
  ASSERT_FALSE(catalogue.listSkin.empty());
  const int cells = demo::kKitColumns * demo::kKitRows;
  const int spritePages = (sprites_ + cells - 1) / cells;
  const int skins = static_cast<int>(catalogue.listSkin.size());
  const int dressedPages = (skins + demo::kKitSkinsPerPage - 1) / demo::kKitSkinsPerPage;
  // The colour list may need one more page when the last boxer page is full.
  EXPECT_GE(pages_, spritePages + dressedPages);
  EXPECT_LE(pages_, spritePages + dressedPages + 1);
}

TEST_F(KitSheets, TheWholeKitLoadsWithoutAnError) {
  // Drawing every page reads every picture, the rig and the catalogue; a file
  // that cannot be read is logged as an error naming it.
  std::ifstream err(*dir_ / "all.err");
  std::string line;
  std::vector<std::string> errors;
  while (std::getline(err, line))
    if (line.find("ERROR") != std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
}

TEST_F(KitSheets, EveryPageIsADrawnPngOfTheScreenSize) {
  std::vector<Picture> shots;
  for (int p = 0; p < pages_; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    ASSERT_TRUE(fs::exists(Shot(p)));
    Picture picture = Load(Shot(p));
    ASSERT_TRUE(picture.loaded) << "not a PNG";
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 1280);
    // Pictures, not a cleared screen or a few flat panels.
    EXPECT_GT(DistinctColours(picture), 2000u);
    EXPECT_LT(MagentaPixels(picture), 50u) << "a picture failed to load";
    for (std::size_t q = 0; q < shots.size(); ++q)
      EXPECT_GT(DifferentShare(shots[q], picture), 0.05) << "same as page " << q + 1;
    shots.push_back(std::move(picture));
  }
}

TEST_F(KitSheets, APageHoldsForItsFramesThenTurnsAndTheLastWrapsToTheFirst) {
  const Picture first = Load(Shot("first_frame")), last = Load(Shot("page1_last_frame")),
                next = Load(Shot("page2_first_frame")), wrapped = Load(Shot("wrapped")), page1 = Load(Shot(0)),
                page2 = Load(Shot(1));
  for (const Picture* p : {&first, &last, &next, &wrapped, &page1, &page2}) ASSERT_TRUE(p->loaded);
  EXPECT_LT(DifferentShare(first, last), 0.001);
  EXPECT_LT(DifferentShare(first, page1), 0.001);
  EXPECT_LT(DifferentShare(next, page2), 0.001);
  EXPECT_GT(DifferentShare(last, next), 0.05);
  EXPECT_LT(DifferentShare(wrapped, first), 0.001);
}

TEST(KitSheetSize, APhoneOfAnotherShapeGetsAScreenshotOfItsOwnSize) {
  const testing_support::TempDir folder("ko_kit_size_");
  const fs::path& dir = folder.Path();
  const fs::path shot = dir / "tall.png";
  const std::string command = testing_support::ShellWord(KO_GAME_EXE) +
                              " --headless --scene Kit --frames 3 --size 540x1170 --data-dir " +
                              testing_support::ShellWord(dir / "data") + " --screenshot-at " + testing_support::ShellWord("2:" + shot.string()) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Picture picture = Load(shot);
  ASSERT_TRUE(picture.loaded);
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 1170);
  EXPECT_GT(DistinctColours(picture), 1000u);
}

}  // namespace
