// The game binary opens the audio library only when a sound device is asked
// for and the image library only when it writes a screenshot, never for a
// first frame: a start binds neither, and each is there once it is needed.
// Seen through the system loader's own report of the files it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/game_binary.h"
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(LateLibraries, EachLibraryIsLoadedOnlyByTheRunThatNeedsIt) {
  const testing_support::TempDir folder("ko_late_libraries_");
  const fs::path& dir = folder.Path();
  const struct {
    const char* name;
    std::string env, extra;
    bool audio, image;
  } cases[] = {
      {"a headless start", "", "", false, false},
      {"a start playing into a wave file", "KO_AUDIO_WAVE=" + testing_support::ShellWord(dir / "mix.wav"), "", true,
       false},
      {"a start writing a screenshot", "", "--screenshot " + testing_support::ShellWord(dir / "shot.png"), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = dir / "loader.txt";
    const std::string command = "LD_DEBUG=files " + c.env + " " + testing_support::ShellWord(KO_GAME_EXE) +
                                " --headless --size 180x320 --seed 3 --frames 2 --scene Menu --data-dir " +
                                testing_support::ShellWord(dir / "data") + " " + c.extra + " --summary 2>" +
                                testing_support::ShellWord(log);
    const nlohmann::json summary = e2e::RunGame(command);
    ASSERT_TRUE(summary.is_object());
    std::ifstream in(log);
    const std::string loaded{std::istreambuf_iterator<char>(in), {}};
    // The loader names every file it maps; the game's own libraries are there.
    ASSERT_NE(loaded.find("file=libSDL2-2.0.so"), std::string::npos) << "the loader told nothing";
    EXPECT_EQ(loaded.find("file=libopenal.so") != std::string::npos, c.audio);
    EXPECT_EQ(loaded.find("file=libSDL2_image") != std::string::npos, c.image);
  }
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  EXPECT_TRUE(fs::exists(dir / "mix.wav")) << "the device was opened";
}

}  // namespace
