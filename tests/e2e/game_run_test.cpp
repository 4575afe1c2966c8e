// The real game binary played headless with scripted input: what a player
// does shows in the summary line, the save file and the recorded sound.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ko_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game on the Main scene with `script` lines for `frames` frames at
  // 60 steps a second; returns the summary line. `env` is put before the
  // command (for example "KO_AUDIO_WAVE=out.wav").
  nlohmann::json Run(const std::string& script, int frames, const std::string& extra = "", const std::string& env = "") {
    const fs::path scriptFile = dir_ / "input.txt";
    std::ofstream(scriptFile) << script;
    // A small screen keeps the software renderer quick; the rules do not
    // depend on the screen size.
    const std::string command = env + " '" + std::string(KO_GAME_EXE) + "' --headless --size 180x320 --scene Main --seed 11 --fixed-dt " +
                                "0.0166667 --frames " + std::to_string(frames) + " --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + scriptFile.string() + "' --summary " + extra + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pipe ? ::pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const auto line = out.rfind('{');
    if (line == std::string::npos) {
      ADD_FAILURE() << "no summary line in: " << out;
      return {};
    }
    return nlohmann::json::parse(out.substr(line), nullptr, false);
  }

  // `count` taps alternating halves of the 180 px wide screen, every 15 frames.
  static std::string Taps(int first, int count, bool alternate = true) {
    std::string s;
    for (int i = 0; i < count; ++i)
      s += std::to_string(first + i * 15) + " tap " + (alternate && i % 2 ? "150" : "30") + " 220\n";
    return s;
  }

  fs::path dir_;
};

TEST_F(GameRun, EveryTapOnEitherHalfStrikesAndScoresOnePoint) {
  // Two taps, one on each half: no weapon can have reached the boxer yet.
  const auto summary = Run(Taps(20, 2), 60, "--screenshot '" + (dir_ / "shot.png").string() + "'");
  EXPECT_EQ(summary.value("strikes", -1), 2);
  EXPECT_EQ(summary.value("score", -1), 2);
  EXPECT_EQ(summary.value("boxer", ""), "PLAY");
  EXPECT_EQ(summary.value("scene", ""), "Main");
  EXPECT_GT(fs::file_size(dir_ / "shot.png"), 10000u);
}

TEST_F(GameRun, AnUntouchedBarEmptiesAndEndsTheRun) {
  const auto summary = Run("10 tap 30 220\n", 60 * 12);
  EXPECT_EQ(summary.value("strikes", -1), 1);
  EXPECT_EQ(summary.value("boxer", ""), "DEAD");
  EXPECT_EQ(summary.value("status", ""), "GameOver");
}

TEST_F(GameRun, StrikingOnOneSideOnlyMeetsAWeaponAndLaterTapsDoNothing) {
  // Always the left half: the first weapon that enters on the left rides down
  // onto the boxer within a few strikes; the taps after that are ignored.
  const auto summary = Run(Taps(10, 40, /*alternate=*/false), 10 + 40 * 15 + 30);
  EXPECT_EQ(summary.value("boxer", ""), "DEAD");
  EXPECT_EQ(summary.value("status", ""), "GameOver");
  EXPECT_LT(summary.value("strikes", 99), 20);
}

TEST_F(GameRun, TapsWhilePausedDoNothing) {
  std::string script = "10 tap 30 220\n30 click Pause\n";
  script += Taps(60, 6);
  const auto summary = Run(script, 200);
  EXPECT_EQ(summary.value("status", ""), "Paused");
  EXPECT_EQ(summary.value("strikes", -1), 1);
}

TEST_F(GameRun, AStrikeIsHeardInTheRecordedSound) {
  const fs::path wave = dir_ / "out.wav";
  Run("10 tap 30 220\n", 50, "", "KO_AUDIO_WAVE='" + wave.string() + "'");
  std::ifstream in(wave, std::ios::binary);
  ASSERT_TRUE(in) << "no sound was recorded";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  // The recording is 16-bit PCM; find the loudest sample after the header.
  int peak = 0;
  for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  EXPECT_GT(peak, 3000) << "the strike's hit sound is silent in the recording";
}

TEST_F(GameRun, CoinsPickedUpAreSavedInTheProfile) {
  // The autoplay bot plays long enough to meet coins; the gold it picks up is
  // in the save file that a second run reads.
  const auto first = Run("", 60 * 25, "--autoplay");
  const int gold = first.value("gold", -1);
  EXPECT_GT(first.value("strikes", 0), 50);
  EXPECT_GT(gold, 0);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "kzyumy0u"));
  const auto second = Run("", 5);
  EXPECT_EQ(second.value("gold", -1), gold);
}

}  // namespace
