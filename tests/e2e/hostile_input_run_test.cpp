// The real game binary on hostile command-line input: a script that is a
// folder, a FIFO, a device or too big, a quit signal in a frame of thousands
// of scripted taps, and screenshots that cannot be written whole. Every case
// ends with a message and exit 2 (a bad command line) or 1 (a failed
// screenshot), never an abort, a hang or half a file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Game;

class HostileInputRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = folder_.emplace("ko_e2e_hostile_").Path();
    fs::create_directories(work_ / "data");
  }
  void TearDown() override {
    if (mounted_) ::umount2(mounted_->c_str(), MNT_DETACH);
    folder_.reset();
  }
  fs::path Data() const { return work_ / "data"; }
  static bool IsPng(const std::string& bytes) {
    static const std::string head("\x89PNG\r\n\x1a\n", 8), tail("IEND\xae\x42\x60\x82", 8);
    return bytes.size() > 16 && bytes.compare(0, 8, head) == 0 && bytes.compare(bytes.size() - 8, 8, tail) == 0;
  }

  std::optional<testing_support::TempDir> folder_;
  fs::path work_;
  std::optional<fs::path> mounted_;
};

TEST_F(HostileInputRun, AScriptThatIsNoReadableFileOfBoundedSizeEndsWithExitTwoAndAMessage) {
  const fs::path folder = work_ / "folder";
  fs::create_directories(folder);
  const fs::path fifo = work_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = work_ / "huge.txt";
  std::ofstream{huge};
  fs::resize_file(huge, std::uintmax_t{64} << 20);
  const fs::path lines = work_ / "lines.txt";
  {
    std::ofstream out(lines);
    for (int i = 0; i < 200'001; ++i) out << "#\n";
  }
  const fs::path drags = work_ / "drags.txt";
  {
    std::ofstream out(drags);
    for (int i = 0; i < 400; ++i) out << "0 drag 10 10 100 100 600\n";
  }
  const fs::path bad = work_ / "bad.txt";
  std::ofstream(bad) << "10 tap 1e40 5\n";
  const struct Case {
    fs::path script;
    std::string message;
  } cases[] = {
      {folder, "cannot read input script " + folder.string() + ": is a folder, not a file"},
      {fifo, "cannot read input script " + fifo.string() + ": is a FIFO, not a file"},
      {"/dev/zero", "cannot read input script /dev/zero: is a device, not a file"},
      {huge, "cannot read input script " + huge.string() + ": is 67108864 bytes, more than the 4194304 it may hold"},
      {lines, lines.string() + ": more than 200000 lines; a script holds at most that many"},
      // A drag of 600 frames makes 602 events: line 333 goes past the bound.
      {drags, drags.string() + " line 333: more than 200000 input events (each drag frame counts)"},
      {bad, bad.string() + " line 1: tap coordinates must be numbers"},
      {work_ / "missing.txt", "cannot read input script " + (work_ / "missing.txt").string() + ": no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.string());
    Game game(work_, Data(), {"--scene", "Main", "--frames", "30", "--script", c.script.string()});
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 2);
    EXPECT_NE(game.Err().find("knockout: " + c.message), std::string::npos) << game.Err();
    EXPECT_EQ(game.Err().find("terminate called"), std::string::npos) << game.Err();
  }
}

// A quit signal is honoured between two scripted taps of a frame, not after
// all of them: the run ends as after the close button, with the summary and
// 128 + the signal, having struck far fewer times than the frame asked.
TEST_F(HostileInputRun, ASignalInAFrameOfThousandsOfTapsEndsTheRunBetweenTwoTaps) {
  constexpr int kTaps = 150'000;
  const fs::path script = work_ / "taps.txt";
  {
    std::ofstream out(script);
    for (int i = 0; i < kTaps; ++i) out << "1 tap " << (i % 2 ? 30 : 150) << " 220\n";
  }
  Game game(work_, Data(), {"--scene", "Main", "--frames", "10", "--script", script.string()});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 128 + SIGTERM) << game.Err();
  const nlohmann::json summary = game.Summary();
  ASSERT_TRUE(summary.is_object()) << game.Out();
  EXPECT_LT(summary.value("strikes", kTaps), kTaps);
  EXPECT_LT(summary.value("frames", 10), 10) << "the run ends after the frame of the signal";
}

TEST_F(HostileInputRun, AScreenshotThatCannotBeWrittenWholeEndsWithExitOneAndLeavesNothingHalfWritten) {
  const fs::path folder = work_ / "shot_folder";
  fs::create_directories(folder);
  const struct Case {
    fs::path shot;
    std::string message;
  } cases[] = {
      {"/dev/full", "cannot write the screenshot /dev/full: it is not a regular file"},
      {folder, "cannot write the screenshot " + folder.string() + ": it is not a regular file"},
      {work_ / "missing" / "shot.png", "cannot create " + (work_ / "missing" / "shot.png.tmp").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot.string());
    Game game(work_, Data(), {"--scene", "Main", "--frames", "5", "--screenshot", c.shot.string()});
    EXPECT_EQ(game.Wait(), 1);
    EXPECT_NE(game.Err().find(c.message), std::string::npos) << game.Err();
    EXPECT_NE(game.Err().find("knockout: cannot write the screenshot"), std::string::npos) << game.Err();
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is left as it was";
  EXPECT_TRUE(fs::is_directory(folder));

  // A picture that can be written is written whole, and nothing is left beside it.
  const fs::path good = work_ / "good.png";
  Game game(work_, Data(), {"--scene", "Main", "--frames", "5", "--screenshot", good.string()});
  EXPECT_EQ(game.Wait(), 0) << game.Err();
  EXPECT_TRUE(IsPng(e2e::Slurp(good)));
  EXPECT_FALSE(fs::exists(work_ / "good.png.tmp"));
}

TEST_F(HostileInputRun, AScreenshotOnAFullFileSystemEndsWithExitOneAndKeepsTheOldPicture) {
  const fs::path small = work_ / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  mounted_ = small;
  const fs::path shot = small / "shot.png";
  std::ofstream(shot, std::ios::binary) << "an older picture";
  {
    // Fill what is left of it.
    std::ofstream filler(small / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
  }
  Game game(work_, Data(), {"--scene", "Main", "--frames", "5", "--screenshot", shot.string()});
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_NE(game.Err().find("cannot write the screenshot " + shot.string()), std::string::npos) << game.Err();
  EXPECT_EQ(e2e::Slurp(shot), "an older picture");
  EXPECT_FALSE(fs::exists(small / "shot.png.tmp"));
}

}  // namespace
