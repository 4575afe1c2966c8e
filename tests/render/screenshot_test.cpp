// The game binary draws headless and writes its screenshots as PNG files of
// the asked size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Decodes the wait status from std::system into an exit code. A game killed by a signal gives -1,
// or 128 plus the signal number when the shell reports it (139 for SIGSEGV 11), so a crash never
// matches the 0 or 1 the tests expect.
int RunGame(const std::string& arguments) {
  const std::string command = std::string(KO_GAME_EXE) + " " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once apart; tests within one process reuse the
    // name, so TearDown must empty it.
    dir_ = fs::temp_directory_path() / ("ko_shots_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Width and height of a PNG file, after checking its signature.
  static std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // Skips byte 0 of the signature, which is not ASCII. A short or missing file leaves zeros here
    // and fails too.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << file;
    SDL_Surface* image = IMG_Load(file.string().c_str());
    // No asked size is 0 by 0, so a failed load fails the caller's comparison.
    if (!image) return {0, 0};
    const std::pair<int, int> size{image->w, image->h};
    SDL_FreeSurface(image);
    return size;
  }
  fs::path dir_;
};

TEST_F(Screenshots, LastFrameAndNumberedFramesAreWrittenAtTheAskedSize) {
  const fs::path last = dir_ / "last.png", early = dir_ / "early.png";
  ASSERT_EQ(RunGame("--headless --scene Gallery --frames 4 --fixed-dt 0.02 --size 360x640 --data-dir " +
                (dir_ / "data").string() + " --screenshot " + last.string() + " --screenshot-at 1:" + early.string()),
            0);
  // Asserted, since file_size below throws on a missing file.
  ASSERT_TRUE(fs::exists(last));
  ASSERT_TRUE(fs::exists(early));
  EXPECT_GT(fs::file_size(last), 1000u);  // a drawn scene, not an empty image
  EXPECT_EQ(PngSize(last), (std::pair{360, 640}));
  EXPECT_EQ(PngSize(early), (std::pair{360, 640}));
}

TEST_F(Screenshots, AnUnwritablePathFailsTheRunWithoutCrashing) {
  // The parent folder is never made, so opening the file fails even for root, whom permissions
  // would not stop.
  const fs::path bad = dir_ / "no_such_folder" / "shot.png";
  EXPECT_EQ(RunGame("--headless --scene Gallery --frames 2 --data-dir " + (dir_ / "data").string() + " --screenshot " +
                bad.string()),
            1);
  EXPECT_FALSE(fs::exists(bad));
}

}  // namespace
