// The game's frame loop, run in this process on a headless screen: the frames
// asked for, the scene and frame count in the summary, the screenshots, and
// the exit status of each way a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_loop.h"
#include "app/options.h"
#include "engine/platform/platform_session.h"
#include "engine/platform/summary.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs app::RunGameLoop inside the test process and checks its return status, the JSON summary and
// the screenshot files it leaves. The fixture opens one headless session with a small screen for
// each test, and the loop may run on it several times. The temporary data folder is made before
// the session and removed after it. The step is fixed, so a run depends on its frame count and not
// on the clock.
class GameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.emplace("ko_game_loop_");
    engine::summary::Clear();
    std::string error;
    session_ = engine::PlatformSession::Start(true, &error);
    ASSERT_NE(session_, nullptr) << error;
    ASSERT_TRUE(session_->OpenScreen(std::pair{180, 320}, &error)) << error;
  }
  void TearDown() override {
    session_.reset();
    engine::summary::Clear();
    data_.reset();
  }
  app::Options Headless(const std::string& scene, int frames) const {
    app::Options o;
    o.headless = true;
    o.scene = scene;
    o.frames = frames;
    o.fixedDt = 1.0f / 60;
    return o;
  }
  // Text that is not valid JSON makes parse throw, which fails the test.
  nlohmann::json Summary() const { return nlohmann::json::parse(engine::summary::Json()); }

  std::optional<testing_support::TempDataDir> data_;
  std::unique_ptr<engine::PlatformSession> session_;
};

TEST_F(GameLoopTest, RunsTheFramesAskedForAndSaysSoInTheSummary) {
  struct Case {
    const char* scene;
    int frames;
  };
  for (const Case c : {Case{"Gallery", 1}, Case{"Gallery", 7}, Case{"Main", 30}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.frames);
    // Cleared for each run, so that figures left by the run before cannot satisfy the checks.
    engine::summary::Clear();
    EXPECT_EQ(app::RunGameLoop(Headless(c.scene, c.frames), *session_), 0);
    const nlohmann::json summary = Summary();
    // The fallback values, an empty text and -1, match no case, so a missing key fails as well.
    EXPECT_EQ(summary.value("scene", ""), c.scene);
    EXPECT_EQ(summary.value("frames", -1), c.frames);
  }
}

TEST_F(GameLoopTest, ScreenshotsAreWrittenAtTheirFramesAndAtTheEnd) {
  app::Options o = Headless("Gallery", 5);
  o.screenshot = (data_->Path() / "last.png").string();
  // Frames count from 0, so frame 2 is the third one, and a run of five ends with frame 4.
  o.screenshotsAt = {{2, (data_->Path() / "third.png").string()}, {9, (data_->Path() / "never.png").string()}};
  EXPECT_EQ(app::RunGameLoop(o, *session_), 0);
  EXPECT_TRUE(fs::is_regular_file(data_->Path() / "last.png"));
  EXPECT_TRUE(fs::is_regular_file(data_->Path() / "third.png"));
  EXPECT_FALSE(fs::exists(data_->Path() / "never.png"));  // the run ended before frame 9
}

TEST_F(GameLoopTest, EachWayARunEndsBadlyHasItsStatus) {
  struct Case {
    const char* what;
    app::Options options;
    int status;
  };
  app::Options unknown = Headless("NoSuchScene", 3);
  app::Options unwritable = Headless("Gallery", 2);
  // The folder is never created, so the scene itself is fine and only writing the picture fails;
  // that gives status 1, while an unknown scene gives 2.
  unwritable.screenshot = (data_->Path() / "no_such_folder" / "shot.png").string();
  for (const Case& c : {Case{"no scene of that name", unknown, 2}, Case{"a screenshot that cannot be written", unwritable, 1}}) {
    EXPECT_EQ(app::RunGameLoop(c.options, *session_), c.status) << c.what;
  }
}

}  // namespace
