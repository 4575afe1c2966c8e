// The dressing room played through the real binary, headless and scripted
// with button presses: from the menu's LOOKS the player puts on a hat he
// owns, tries on one he does not, buys it from the look card through the buy
// panel, tries on another and leaves with Escape. The saved profile holds
// the bought hat, worn, and the coins spent once. Screenshots of the room
// with a try-on (kept under the build folder's e2e_dressing_room/) are taken
// on the portrait shapes from 9 : 21 to 3 : 4.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/game_manager_data.h"
#include "data/save_reader.h"
#include "e2e/game_binary.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

class DressingRoomRun : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.emplace("ko_e2e_room_");
    shots_ = fs::path(KO_BINARY_DIR) / "e2e_dressing_room";
    fs::create_directories(shots_);
    // A player with 500 coins who owns the cap (hat 2) and has been through
    // the tutorial.
    {
      engine::World world;
      auto& store = world.CreateObject("Data").AddComponent<data::GameManagerData>();
      store.SetGold(data::CoinKind::Coins, 500, true);
      store.SetListItemAva(2, "Hat");
    }
    engine::SettingsStore::Get().SetInt("Tutorial", 1);
    engine::SettingsStore::Reset();
  }
  void TearDown() override { data_.reset(); }

  nlohmann::json Run(const std::string& size, const std::string& script, int frames, const std::string& extra) {
    const fs::path file = data_->Path() / "input.txt";
    std::ofstream(file) << script;
    return e2e::RunGame("'" + std::string(KO_GAME_EXE) + "' --headless --size " + size +
                        " --seed 3 --fixed-dt 0.0166667 --frames " + std::to_string(frames) + " --data-dir '" +
                        data_->Path().string() + "' --script '" + file.string() + "' --summary " + extra + " 2>&1");
  }
  data::MyData Saved() const {
    const auto bytes = engine::files::ReadAll(data_->Path() / "kzyumy0u");
    EXPECT_TRUE(bytes.has_value());
    std::string error;
    const auto profile = data::DecodeProfile(bytes ? *bytes : std::vector<std::uint8_t>{}, &error);
    EXPECT_TRUE(profile.has_value()) << error;
    return profile ? profile->MyData : data::MyData{};
  }
  std::string Shot(int frame, const std::string& name) const {
    return "--screenshot-at " + std::to_string(frame) + ":'" + (shots_ / name).string() + "'";
  }

  std::optional<testing_support::TempDataDir> data_;
  fs::path shots_;
};

TEST_F(DressingRoomRun, WearTryOnBuyAndLeaveWithEscape) {
  const std::string script =
      "20 click btnCharacters\n"
      "60 click Hat 2\n"     // owned: worn
      "80 click Hat 4\n"     // tried on
      "120 click btnBuyLook\n"
      "170 click BuyCoins\n"
      "215 click DialogOK\n"
      "240 click Hat 6\n"    // tried on, not bought
      "260 key Escape\n";
  const auto summary = Run("720x1280", script, 320, Shot(110, "road_try_on.png") + " " + Shot(235, "road_bought.png"));
  EXPECT_EQ(summary.value("scene", ""), "Menu");
  const data::MyData d = Saved();
  EXPECT_TRUE(d.listHatAva.Contains(4));
  EXPECT_FALSE(d.listHatAva.Contains(6));
  EXPECT_EQ(d.selectHat, 4);
  EXPECT_EQ(d.gold, 500 - 120);  // the party cone's price, once
  EXPECT_TRUE(fs::exists(shots_ / "road_try_on.png"));
}

TEST_F(DressingRoomRun, ATryOnOnEveryPortraitShape) {
  for (const char* size : {"720x1280", "1080x2340", "1536x2048", "768x1024", "360x640"}) {
    SCOPED_TRACE(size);
    const std::string shot = std::string(size) + "_try_on.png";
    const auto summary = Run(size, "20 click Hat 8\n", 50, "--scene Menu_Characters " + Shot(45, shot));
    EXPECT_EQ(summary.value("scene", ""), "Menu_Characters");
    EXPECT_TRUE(fs::exists(shots_ / shot));
  }
  EXPECT_EQ(Saved().selectHat, 0);  // trying on stores nothing
}

}  // namespace
