// The game binary draws headless and writes its screenshots as PNG files of
// the asked size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

int RunGame(const std::string& arguments, const std::string& environment = "") {
  const std::string command = environment + " " + testing_support::ShellWord(KO_GAME_EXE) + " " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = folder_.emplace("ko_shots_").Path(); }
  void TearDown() override { folder_.reset(); }
  // Width and height of a PNG file, after checking its signature.
  static std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << file;
    SDL_Surface* image = IMG_Load(file.string().c_str());
    if (!image) return {0, 0};
    const std::pair<int, int> size{image->w, image->h};
    SDL_FreeSurface(image);
    return size;
  }
  std::optional<testing_support::TempDir> folder_;
  fs::path dir_;
};

TEST_F(Screenshots, LastFrameAndNumberedFramesAreWrittenAtTheAskedSize) {
  const fs::path last = dir_ / "last.png", early = dir_ / "early.png";
  ASSERT_EQ(RunGame("--headless --scene Gallery --frames 4 --fixed-dt 0.02 --size 360x640 --data-dir " +
                testing_support::ShellWord(dir_ / "data") + " --screenshot " + testing_support::ShellWord(last) + " --screenshot-at " + testing_support::ShellWord("1:" + early.string())),
            0);
  ASSERT_TRUE(fs::exists(last));
  ASSERT_TRUE(fs::exists(early));
  EXPECT_GT(fs::file_size(last), 1000u);  // a drawn scene, not an empty image
  EXPECT_EQ(PngSize(last), (std::pair{360, 640}));
  EXPECT_EQ(PngSize(early), (std::pair{360, 640}));
}

TEST_F(Screenshots, TheWindowedRendererDrawsWhatTheHeadlessOneDraws) {
  // SDL's offscreen video driver gives a window without a display; its
  // renderer is the accelerated one where the machine has one, else SDL's
  // software fallback. Either way the picture matches the headless surface.
  const fs::path windowed = dir_ / "windowed.png", headless = dir_ / "headless.png";
  const std::string common = "--scene Gallery --frames 6 --fixed-dt 0.02 --size 360x640 --data-dir " +
                             testing_support::ShellWord(dir_ / "data") + " --screenshot ";
  // The system's GL driver keeps a few allocations to the end of the process,
  // which a sanitizer build would report as leaks of the run; the headless
  // run below keeps leak checking.
  ASSERT_EQ(RunGame(common + testing_support::ShellWord(windowed),
                    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0"),
            0);
  ASSERT_EQ(RunGame("--headless " + common + testing_support::ShellWord(headless)), 0);
  SDL_Surface* a = IMG_Load(windowed.string().c_str());
  SDL_Surface* b = IMG_Load(headless.string().c_str());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_EQ(ca->w, cb->w);
  ASSERT_EQ(ca->h, cb->h);
  // Compare 8 x 8 pixel block averages: the renderers place edges up to half
  // a pixel apart, which averages out, while a missing or misplaced picture
  // changes whole blocks.
  constexpr int kBlock = 8;
  double total = 0, worst = 0;
  int blocks = 0;
  for (int by = 0; by + kBlock <= ca->h; by += kBlock)
    for (int bx = 0; bx + kBlock <= ca->w; bx += kBlock) {
      double sum[2][3] = {};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          for (int i = 0; i < 2; ++i) {
            const SDL_Surface* s = i ? cb : ca;
            const auto p = static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            for (int c = 0; c < 3; ++c) sum[i][c] += (p >> (8 * c)) & 0xff;
          }
      double d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(sum[0][c] - sum[1][c]) / (kBlock * kBlock);
      total += d / 3;
      worst = std::max(worst, d / 3);
      ++blocks;
    }
  EXPECT_LT(total / blocks, 1.5);
  EXPECT_LT(worst, 40);
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(Screenshots, AnUnwritablePathFailsTheRunWithoutCrashing) {
  const fs::path bad = dir_ / "no_such_folder" / "shot.png";
  EXPECT_EQ(RunGame("--headless --scene Gallery --frames 2 --data-dir " + testing_support::ShellWord(dir_ / "data") + " --screenshot " +
                testing_support::ShellWord(bad)),
            1);
  EXPECT_FALSE(fs::exists(bad));
}

}  // namespace
