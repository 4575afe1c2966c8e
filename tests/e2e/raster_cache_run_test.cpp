// The real game binary on a hostile raster cache and on oversized art. What
// stands at an entry's name or at its temporary name (a folder, a FIFO, a
// link to a file outside the data folder or to /dev/zero, a huge or damaged
// file) never stops a start, never blocks it and never changes anything
// outside the data folder: the entry is removed, its reason logged, and the
// picture made and stored again. An SVG claiming a huge size is rasterised
// within the picture budget, with a message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using e2e::Game;
using e2e::Slurp;

enum class Stand { Folder, Fifo, LinkOutside, LinkDevZero, Huge, Damaged };

struct Case {
  Stand stand;
  bool atTemporary;    // at "<entry>.tmp" (the entry itself missing), else at the entry
  const char* reason;  // what the log says of the entry; empty: nothing need be said
};

const char* Name(Stand s) {
  switch (s) {
    case Stand::Folder: return "folder";
    case Stand::Fifo: return "FIFO";
    case Stand::LinkOutside: return "link outside";
    case Stand::LinkDevZero: return "link to /dev/zero";
    case Stand::Huge: return "huge file";
    case Stand::Damaged: return "damaged file";
  }
  return "?";
}

class RasterCacheRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("ko_e2e_raster " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_ / "outside");
    std::ofstream(work_ / "outside" / "keep.txt") << "the player's own file";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work_, ec);
  }
  fs::path Cache(const fs::path& data) const { return data / "raster-cache"; }
  // The entries of a cache folder, sorted.
  static std::vector<fs::path> Entries(const fs::path& cache) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(cache))
      if (e.path().extension() == ".kor") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Everything under the outside folder, with its bytes.
  std::vector<std::pair<std::string, std::string>> Outside() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(work_ / "outside"))
      out.emplace_back(e.path().string(), e.is_regular_file() ? Slurp(e.path()) : std::string("<folder>"));
    std::sort(out.begin(), out.end());
    return out;
  }
  void Put(Stand stand, const fs::path& at) {
    switch (stand) {
      case Stand::Folder:
        fs::create_directories(at / "inside");
        std::ofstream(at / "inside" / "x") << "x";
        break;
      case Stand::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
      case Stand::LinkOutside: fs::create_symlink(work_ / "outside" / "keep.txt", at); break;
      case Stand::LinkDevZero: fs::create_symlink("/dev/zero", at); break;
      case Stand::Huge:
        std::ofstream{at};
        fs::resize_file(at, std::uintmax_t{1} << 30);  // sparse: no byte written
        break;
      case Stand::Damaged: {
        std::string bytes = Slurp(at);
        ASSERT_GT(bytes.size(), 60u);
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        std::ofstream(at, std::ios::binary | std::ios::trunc) << bytes;
        break;
      }
    }
  }

  fs::path work_;
};

TEST_F(RasterCacheRun, WhateverStandsAtAnEntryOrItsTemporaryNameIsRemovedLoggedAndMadeAgain) {
  const Case cases[] = {
      {Stand::Folder, false, "is a folder, not a file"},
      {Stand::Fifo, false, "is a FIFO, not a file"},
      {Stand::LinkOutside, false, "is a link, not a file"},
      {Stand::LinkDevZero, false, "is a link, not a file"},
      {Stand::Huge, false, "is 1073741824 bytes, more than the"},
      {Stand::Damaged, false, "is damaged or stale"},
      {Stand::Folder, true, "is a folder"},
      {Stand::Fifo, true, ""},
      {Stand::LinkOutside, true, ""},
      {Stand::LinkDevZero, true, ""},
  };
  // A cold start fills the cache; every case starts from a copy of it.
  const fs::path seeded = work_ / "seeded";
  fs::create_directories(seeded);
  {
    Game first(work_, seeded, {"--frames", "3"});
    ASSERT_EQ(first.Wait(), 0) << first.Err();
  }
  const std::vector<fs::path> made = Entries(Cache(seeded));
  ASSERT_GE(made.size(), 3u) << "a start stores its pictures";
  const auto outsideBefore = Outside();

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.stand)) + (c.atTemporary ? " at the temporary name" : " at the entry"));
    const fs::path data = work_ / ("data" + std::to_string(n++));
    fs::copy(seeded, data, fs::copy_options::recursive);
    // The largest entry: the one most worth flooding or blocking.
    fs::path entry = Cache(data) / made.front().filename();
    for (const fs::path& m : made)
      if (fs::file_size(m) > fs::file_size(Cache(data) / entry.filename())) entry = Cache(data) / m.filename();
    const fs::path temporary = fs::path(entry).concat(".tmp");
    if (c.atTemporary) {
      fs::remove(entry);
      Put(c.stand, temporary);
    } else {
      if (c.stand != Stand::Damaged) fs::remove(entry);
      Put(c.stand, entry);
    }
    Game game(work_, data, {"--frames", "3"});
    // A FIFO that blocked the start or the writer would keep it running.
    ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
    const nlohmann::json summary = game.Summary();
    const std::string err = game.Err();
    if (*c.reason) {
      EXPECT_NE(err.find("raster cache: " + (c.atTemporary ? temporary : entry).filename().string() + " " + c.reason),
                std::string::npos)
          << err;
    }
    if (!c.atTemporary) {
      EXPECT_NE(err.find("it is removed and it is made again"), std::string::npos) << err;
    }
    // Made again: rasterised (nothing else was missing) and stored whole.
    EXPECT_EQ(summary.value("svgRasters", -1), 1) << summary.dump();
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry, ec))) << entry;
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary, ec))) << "the temporary name is left free";
    EXPECT_EQ(Entries(Cache(data)).size(), made.size());
    EXPECT_EQ(Outside(), outsideBefore) << "nothing outside the data folder changes";
    // The next start reads it back: nothing is rasterised.
    Game again(work_, data, {"--frames", "3"});
    ASSERT_EQ(again.Wait(std::chrono::seconds(60)), 0) << again.Err();
    EXPECT_EQ(again.Summary().value("svgRasters", -1), 0) << again.Err();
  }
}

TEST_F(RasterCacheRun, ACacheFolderThatIsALinkIsReplacedAndNothingIsWrittenThroughIt) {
  const fs::path data = work_ / "data";
  fs::create_directories(data);
  fs::create_symlink(work_ / "outside", Cache(data));
  const auto outsideBefore = Outside();
  Game game(work_, data, {"--frames", "3"});
  ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
  EXPECT_NE(game.Err().find("raster cache: raster-cache was not a folder; it is made again"), std::string::npos)
      << game.Err();
  EXPECT_EQ(Outside(), outsideBefore);
  std::error_code ec;
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(Cache(data), ec)));
  EXPECT_FALSE(Entries(Cache(data)).empty());
}

TEST_F(RasterCacheRun, AfterAFirstStartOfPlayASecondRasterisesNothingWhicheverTargetItPicks) {
  // The play scene picks its target (backdrop and pieces) at random: the
  // first start makes every target's pictures ahead, so no later start
  // rasterises any, whatever its seed.
  std::ifstream targets(fs::path(KO_SOURCE_DIR) / "assets" / "catalogue" / "targets.json");
  const std::size_t kinds = nlohmann::json::parse(targets)["listObject"].size();
  ASSERT_GE(kinds, 2u);
  const fs::path data = work_ / "data";
  fs::create_directories(data);
  std::string first;
  {
    Game game(work_, data, {"--scene", "Main", "--frames", "3", "--seed", "5"});
    ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
    first = game.Summary().value("target", "");
    EXPECT_GT(game.Summary().value("svgRasters", 0), 0);
  }
  std::set<std::string> seen{first};
  for (int seed = 1; seed < 60 && seen.size() < kinds; ++seed) {
    Game game(work_, data, {"--scene", "Main", "--frames", "3", "--seed", std::to_string(seed)});
    ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
    const nlohmann::json summary = game.Summary();
    const std::string target = summary.value("target", "");
    if (!seen.insert(target).second) continue;
    EXPECT_EQ(summary.value("svgRasters", -1), 0) << "seed " << seed << " picked " << target;
  }
  EXPECT_EQ(seen.size(), kinds) << "every target was picked by some seed";
}

TEST_F(RasterCacheRun, ArtClaimingAHugeSizeIsRasterisedWithinThePictureBudgetWithAMessage) {
  // The boxer's pictures, copied, each claiming 100000 x 100000 units (its
  // drawing unchanged in its viewBox), searched before the game's own.
  const fs::path assets = work_ / "assets";
  const fs::path boxer = fs::path(KO_SOURCE_DIR) / "assets" / "art" / "boxer";
  const std::regex size("(<svg[^>]*?)\\swidth=\"[^\"]*\"\\s+height=\"[^\"]*\"");
  int rewritten = 0;
  for (const auto& e : fs::recursive_directory_iterator(boxer)) {
    if (e.path().extension() != ".svg") continue;
    const fs::path to = assets / "art" / "boxer" / fs::relative(e.path(), boxer);
    fs::create_directories(to.parent_path());
    const std::string text = Slurp(e.path());
    const std::string huge = std::regex_replace(text, size, "$1 width=\"100000\" height=\"100000\"",
                                                std::regex_constants::format_first_only);
    rewritten += huge != text;
    std::ofstream(to, std::ios::binary) << huge;
  }
  ASSERT_GT(rewritten, 10);
  const fs::path data = work_ / "data";
  fs::create_directories(data);
  Game game(work_, data, {"--frames", "3", "--assets", assets.string()});
  ASSERT_EQ(game.Wait(std::chrono::seconds(120)), 0) << game.Err();
  // 180 x 320, four screens.
  const long long budget = 4LL * 180 * 320;
  EXPECT_NE(game.Err().find("more than the " + std::to_string(budget) + " pixels one picture may take"),
            std::string::npos)
      << game.Err();
  const nlohmann::json summary = game.Summary();
  EXPECT_GT(summary.value("largestRaster", -1LL), 0) << summary.dump();
  EXPECT_LE(summary.value("largestRaster", -1LL), budget) << summary.dump();
}

}  // namespace
