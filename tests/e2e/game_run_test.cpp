// The real game binary played headless with scripted input: what a player
// does shows in the summary line, the save file and the recorded sound.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "e2e/game_binary.h"
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_e2e_").Path();
    fs::create_directories(dir_);
  }
  void TearDown() override { folder_.reset(); }

  // Runs the game on the Main scene with `script` lines for `frames` frames at
  // 60 steps a second; returns the summary line. `env` is put before the
  // command (for example "KO_AUDIO_WAVE=out.wav").
  nlohmann::json Run(const std::string& script, int frames, const std::string& extra = "", const std::string& env = "") {
    const fs::path scriptFile = dir_ / "input.txt";
    std::ofstream(scriptFile) << script;
    // A small screen keeps the software renderer quick; the rules do not
    // depend on the screen size.
    const std::string command = env + " " + testing_support::ShellWord(KO_GAME_EXE) + " --headless --size 180x320 --scene Main --seed 11 --fixed-dt " +
                                "0.0166667 --frames " + std::to_string(frames) + " --data-dir " + testing_support::ShellWord(dir_ / "data") +
                                " --script " + testing_support::ShellWord(scriptFile) + " --summary " + extra + " 2>/dev/null";
    return e2e::RunGame(command);
  }

  // `count` taps alternating halves of the 180 px wide screen, every 15 frames.
  static std::string Taps(int first, int count, bool alternate = true) {
    std::string s;
    for (int i = 0; i < count; ++i)
      s += std::to_string(first + i * 15) + " tap " + (alternate && i % 2 ? "150" : "30") + " 220\n";
    return s;
  }

  std::optional<testing_support::TempDir> folder_;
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
  ASSERT_TRUE(fs::exists(wave)) << "no sound was recorded";
  const int peak = e2e::RecordedPeak(wave);
  ASSERT_GE(peak, 0) << "the recording holds no sound data";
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

// A whole first session as a new player plays it, on the 180 x 320 screen
// of these runs at 60 steps a second with seed 11. The frames of the
// timeline below come from this seed: the tutorial's two steps, a death
// from the untouched bar at about frame 880, a continue paid by the local
// rewarded video (5 s) that closes its offer itself, a pause and its resume, a second death at about
// frame 2350, the free coins paid by a second video, and a retry.
std::string FirstSession() {
  std::string s;
  // The hint is pressed every 40 frames: a press before the text is typed
  // (or with no step shown) does nothing.
  for (int f = 200; f <= 800; f += 40) s += std::to_string(f) + " click TutorialTap\n";
  s += "1000 click Continue\n"     // the continue offer, opened by the first death
       "1060 click Watch\n"        // the overlay's gift offer: the rewarded video
       "1380 click Close\n"        // closed once watched to its end: the offer closes itself
       "1600 tap 36 224\n"         // after the resume countdown: play on
       "1650 click Pause\n"
       "1720 click Resume\n"
       "2460 click GetFree\n"      // on the game-over panel of the second death
       "2520 click Watch\n"
       "2840 click Close\n"
       "2880 click DialogOK\n"
       "2930 click OfferClose\n"
       "2990 click Retry\n";
  return s;
}

TEST_F(GameRun, AFirstSessionGoesThroughTheTutorialAContinueFreeCoinsAndARetry) {
  const std::string script = FirstSession();
  struct Stage {
    int frames;
    const char* status;
    const char* boxer;
    const char* what;
  };
  const Stage stages[] = {
      {300, "Paused", "PLAY", "step 2 of the tutorial halts play after step 1 struck"},
      {500, "GameInProgress", "PLAY", "both steps done by their taps"},
      {1100, "GameOver", "DEAD", "the first death: the continue offer"},
      {1400, "GameOver", "IDLE", "the video paid: the boxer stands again, the countdown runs"},
      {1560, "GameInProgress", "IDLE", "the countdown handed play back"},
      {1700, "Paused", "PLAY", "the pause panel"},
      {2400, "GameOver", "DEAD", "the second death: game over"},
  };
  for (const Stage& st : stages) {
    fs::remove_all(dir_ / "data");
    const auto summary = Run(script, st.frames);
    EXPECT_EQ(summary.value("status", ""), st.status) << st.what;
    EXPECT_EQ(summary.value("boxer", ""), st.boxer) << st.what;
  }
  fs::remove_all(dir_ / "data");
  const auto end = Run(script, 3100);
  EXPECT_EQ(end.value("tutorialShown", -1), 2);
  EXPECT_EQ(end.value("tutorialDone", -1), 2);
  // The retry started a new run, and the tutorial did not come again.
  EXPECT_EQ(end.value("scene", ""), "Main");
  EXPECT_EQ(end.value("status", ""), "BeforeGameStart");
  EXPECT_EQ(end.value("score", -1), 0);
  // The free coins went into the saved profile.
  const int gold = end.value("gold", -1);
  EXPECT_GE(gold, 15);
  EXPECT_LE(gold, 30);
  const auto settings = nlohmann::json::parse(std::ifstream(dir_ / "data" / "settings.json"), nullptr, false);
  EXPECT_EQ(settings.value("Tutorial", 0), 1);
  const auto reread = Run("", 5);
  EXPECT_EQ(reread.value("gold", -1), gold);
}

// A continue paid by the rewarded video gets out of the way: once the video
// is closed the offer and the thank-you are gone, the resume countdown is on
// screen, the bar on screen is full again before the first strike, and play
// comes back; WATCH is not there to press a second time.
TEST_F(GameRun, APaidContinueClosesTheOfferAndShowsTheCountdownAndAFullBar) {
  std::string script;
  for (int f = 200; f <= 800; f += 40) script += std::to_string(f) + " click TutorialTap\n";
  script +=
      "1000 click Continue\n"
      "1060 click Watch\n"
      "1380 click Close\n"
      "1440 click Watch\n";  // a second press, where the offer was
  struct Stage {
    int frames;
    const char* status;
    const char* overlay;
    bool countdown, barFull;
    const char* what;
  };
  const Stage stages[] = {
      {1100, "GameOver", "offer", false, false, "the gift offer over the continue panel"},
      {1430, "GameOver", "none", true, true, "the video paid: offer and thank-you gone, countdown and full bar"},
      {1500, "GameOver", "none", true, true, "the countdown still runs in the open"},
      {1580, "GameInProgress", "none", false, true, "the countdown handed play back"},
  };
  for (const Stage& st : stages) {
    SCOPED_TRACE(st.what);
    fs::remove_all(dir_ / "data");
    const auto summary = Run(script, st.frames);
    EXPECT_EQ(summary.value("status", ""), st.status);
    EXPECT_EQ(summary.value("overlay", ""), st.overlay);
    EXPECT_EQ(summary.value("countdown", !st.countdown), st.countdown);
    EXPECT_EQ(summary.value("barFull", !st.barFull), st.barFull);
  }
}

// Escape on the keyboard, or a phone's Back key, pauses a run; pressed again
// on the pause panel, the run resumes after its countdown.
TEST_F(GameRun, EscapeOrBackPausesARunAndAgainResumesIt) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << "{\"Tutorial\": 1}";
  const struct {
    const char* script;
    int frames;
    const char* status;
  } cases[] = {
      {"10 tap 30 220\n60 key Escape\n", 120, "Paused"},
      {"10 tap 30 220\n60 key Back\n", 120, "Paused"},
      {"10 tap 30 220\n60 key Escape\n120 key Back\n", 400, "GameInProgress"},
  };
  for (const auto& c : cases) {
    const auto summary = Run(c.script, c.frames);
    EXPECT_EQ(summary.value("status", ""), c.status) << c.script;
    EXPECT_EQ(summary.value("frames", 0), c.frames) << "the game went on: " << c.script;
  }
}

TEST_F(GameRun, LosingTheFocusPausesPlayButNotAGameOver) {
  const std::string tutorialDone = "{\"Tutorial\": 1}";
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << tutorialDone;
  const auto playing = Run("10 tap 30 220\n60 focus off\n", 120);
  EXPECT_EQ(playing.value("status", ""), "Paused");
  // Coming back shows the pause panel: nothing resumes by itself.
  const auto back = Run("10 tap 30 220\n60 focus off\n90 focus on\n", 400);
  EXPECT_EQ(back.value("status", ""), "Paused");
  // An untouched bar ends the run; leaving then changes nothing.
  const auto over = Run("10 tap 30 220\n1300 focus off\n1340 focus on\n", 1400);
  EXPECT_EQ(over.value("status", ""), "GameOver");
  EXPECT_EQ(over.value("boxer", ""), "DEAD");
}

}  // namespace
