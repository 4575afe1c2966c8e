// The shop played through the real binary, headless: from the menu the
// player scrolls the shop, buys a hat with coins and puts it on, earns a
// video coin by watching a rewarded video and buys gloves with it, changes
// the body colour through a video, then plays a run. The saved profile holds
// what was bought and chosen, and screenshots of the run (kept under the
// build folder's e2e_shop/, at two phone sizes) show the boxer wearing it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/game_manager_data.h"
#include "data/save_reader.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/world.h"
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// The player's steps, by frame at 60 a second: every button is pressed by
// name (the shop's are "Hat 4", "Gloves 2", "Color 10"); the shop is
// scrolled with real drags and a wheel turn at screen points given as
// fractions of the screen.
std::string Script(int w, int h) {
  auto at = [&](float fx, float fy) { return std::to_string(static_cast<int>(fx * w)) + " " + std::to_string(static_cast<int>(fy * h)); };
  std::string s;
  auto line = [&](int frame, const std::string& what) { s += std::to_string(frame) + " " + what + "\n"; };
  line(20, "click btnStatusTemp");  // the sheet with the shop
  line(80, "click btnShop");
  line(130, "drag " + at(0.5f, 0.7f) + " " + at(0.5f, 0.35f) + " 20");  // down the list, and back up
  line(170, "wheel " + at(0.5f, 0.5f) + " 6");
  line(240, "click Hat 4");  // not owned: the buy panel
  line(285, "click BuyCoins");
  line(330, "click DialogOK");
  line(360, "click Hat 4");  // owned now: put on
  line(380, "click btnPanVideo");  // a video coin for a rewarded video
  line(420, "click Watch");
  line(740, "click Close");
  line(780, "click DialogOK");
  line(800, "click OfferClose");
  line(840, "click Gloves 2");
  line(885, "click BuyVideo");
  line(930, "click DialogOK");
  line(960, "click Gloves 2");
  line(980, "click Color 10");  // a colour for a rewarded video
  line(1020, "click Watch");
  line(1340, "click Close");
  line(1380, "click DialogOK");
  line(1400, "click OfferClose");
  line(1440, "click btnStatusTemp");  // the sheet goes up
  line(1500, "click btnStart");
  for (int i = 0; i < 8; ++i) line(1600 + i * 20, "tap " + at(i % 2 ? 0.8f : 0.2f, 0.75f));
  return s;
}

class ShopRun : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = folder_.emplace("ko_e2e_shop_").Path();
    fs::create_directories(dir_ / "data");
    shots_ = fs::path(KO_BINARY_DIR) / "e2e_shop";
    fs::create_directories(shots_);
    // A player who has saved up 300 coins, no video coins yet, and has been
    // through the tutorial.
    engine::files::SetDataDir(dir_ / "data");
    engine::SettingsStore::Reset();
    {
      engine::World world;
      world.CreateObject("Data").AddComponent<data::GameManagerData>().SetGold(data::CoinKind::Coins, 300, true);
    }
    engine::SettingsStore::Get().SetInt("Tutorial", 1);
    engine::SettingsStore::Reset();
  }
  void TearDown() override { folder_.reset(); }

  // Runs the binary at `w` x `h` with `script` for `frames` frames and
  // `extra` options; returns the summary line and, in `log`, all it printed.
  nlohmann::json Run(int w, int h, const std::string& scriptText, int frames, const std::string& extra,
                     std::string* log) {
    const fs::path script = dir_ / "script.txt";
    std::ofstream(script) << scriptText;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string command = testing_support::ShellWord(KO_GAME_EXE) + " --headless --size " + size +
                                " --seed 5 --fixed-dt 0.0166667 --frames " + std::to_string(frames) + " --data-dir " +
                                testing_support::ShellWord(dir_ / "data") + " --script " + testing_support::ShellWord(script) + " --summary " + extra +
                                " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pipe ? ::pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << out;
    if (log) *log = out;
    const auto line = out.rfind('{');
    if (line == std::string::npos) {
      ADD_FAILURE() << "no summary line in: " << out;
      return {};
    }
    return nlohmann::json::parse(out.substr(line), nullptr, false);
  }

  data::PlayInfo Saved() const {
    auto bytes = engine::files::ReadAll(dir_ / "data" / "kzyumy0u");
    EXPECT_TRUE(bytes.has_value());
    std::string error;
    auto profile = data::DecodeProfile(bytes ? *bytes : std::vector<std::uint8_t>{}, &error);
    EXPECT_TRUE(profile.has_value()) << error;
    return profile.value_or(data::PlayInfo{});
  }

  // The option that writes a screenshot `name` of the build folder's e2e_shop/ at `frame`.
  std::string Shot(int frame, const std::string& name) const {
    return "--screenshot-at " + std::to_string(frame) + ":'" + (shots_ / name).string() + "'";
  }
  const fs::path& Shots() const { return shots_; }

 private:
  std::optional<testing_support::TempDir> folder_;
  fs::path dir_, shots_;
};

// The whole road on a small screen (the rules do not depend on its size and
// the software renderer is quicker there); then, with the profile it saved,
// a run on a 720 x 1280 and on a 1080 x 2340 phone.
TEST_F(ShopRun, BuyWearRecolourThenPlay) {
  std::string log;
  const auto summary = Run(360, 640, Script(360, 640), 1760, Shot(1430, "road_shop.png"), &log);
  EXPECT_EQ(summary.value("scene", ""), "Main") << log;
  EXPECT_GT(summary.value("strikes", 0), 0) << log;
  const data::PlayInfo saved = Saved();
  const data::MyData& d = saved.MyData;
  EXPECT_TRUE(d.listHatAva.Contains(4)) << log;
  EXPECT_TRUE(d.listGlovesAva.Contains(2)) << log;
  EXPECT_EQ(d.selectHat, 4);
  EXPECT_EQ(d.selectGloves, 2);
  EXPECT_EQ(d.selectColor, 10);
  EXPECT_EQ(d.goldVideo, 0);     // the one video coin went on the gloves
  EXPECT_GE(d.gold, 300 - 120);  // the hat's price spent; coins of the run added

  // The bot plays these: it strikes on the safe side, so the shots show the
  // boxer at work rather than a continue offer.
  for (const char* size : {"720x1280", "1080x2340"}) {
    SCOPED_TRACE(size);
    const int w = std::atoi(size), h = std::atoi(std::strchr(size, 'x') + 1);
    const std::string shot = std::string(size) + "_run.png";
    const auto run = Run(w, h, "", 170, "--scene Main --autoplay " + Shot(150, shot), &log);
    EXPECT_EQ(run.value("scene", ""), "Main") << log;
    EXPECT_GT(run.value("strikes", 0), 0) << log;
    EXPECT_TRUE(fs::exists(Shots() / shot));
  }
  EXPECT_EQ(Saved().MyData.selectHat, 4);
}

}  // namespace
