// Target kinds whose numbers lie outside their ranges, read from a catalogue
// file and played through the real gameplay scene: the reader clamps them, so
// the column builds in a moment and every strike stays inside the column.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/object_manager.h"
#include "core/player.h"
#include "data/catalogue.h"
#include "engine/anim/animator_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes a one-target catalogue into a temporary asset folder, plays it through the gameplay scene
// and reports what happened. A test calls WriteTarget first and Play second, since the scene takes
// its target from the catalogue when it loads. Asset roots, the shared catalogue and the forced
// kind outlive a test, so TearDown restores or resets them. The fixture's log capture spans
// writing and playing, so the reader's range errors can be checked after the run.
class CataloguePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("ko_catplay_").Path();
    fs::create_directories(dir_ / "assets" / "catalogue");
    fs::create_directories(dir_ / "data");
    previousRoots_ = engine::files::AssetRoots();
    // The temporary folder stands first so that its targets.json is taken before the shipped one;
    // the earlier roots stay behind it, because the pictures and the other catalogues still come
    // from there.
    std::vector<fs::path> roots{dir_ / "assets"};
    roots.insert(roots.end(), previousRoots_.begin(), previousRoots_.end());
    engine::files::SetAssetRoots(roots);
    engine::files::SetDataDir(dir_ / "data");
    engine::SettingsStore::Reset();
    engine::input::Reset();
    engine::World::RegisterScene("Main", scenes::BuildMainScene);
  }
  void TearDown() override {
    engine::files::SetAssetRoots(previousRoots_);
    // Drops the catalogue read from the temporary folder, so the next test to ask for it reads
    // from the restored roots.
    data::ResetSharedCatalogue();
    core::ObjectManager::forcedKind = -1;
    engine::input::Reset();
    engine::SettingsStore::Reset();
    folder_.reset();
  }

  // One target kind like the game's wooden post with `fields` written over it.
  void WriteTarget(const std::string& fields) {
    // The given fields come last in the object. The case with its own "posHit" therefore repeats a
    // key already written above, and relies on the later one being used. The stream is a
    // temporary, so the file is closed and complete when this statement ends.
    std::ofstream(dir_ / "assets" / "catalogue" / "targets.json") << R"({"listObject": [{
      "name": "Hostile", "sprite": ["targets/wood/piece_1"], "spriteSize": [1, 1], "widthAheight": [2.7, 0.85],
      "coinPos": [2.8, 0], "basePos": -3.2, "effectHit": "BurstWood",
      "posHit": {"name": "strikes", "anim": [{"hitTo": 1}, {"hitTo": 2}]},
      "hitForce": [[-4, 6], [0, 7], [4, 6]], "posPlay": [1.35, -3.65], "sizeShadow": [1, 1], "posShadow": 0.45,
      "colorTop": [1, 1, 1, 1], "colorBot": [1, 1, 1, 1], "BG": "targets/wood/bg", )"
                                                                       << fields << "}]}";
    // Without this a catalogue read for an earlier case would be played again.
    data::ResetSharedCatalogue();
  }

  struct Played {
    int pieces = 0, strikes = 0;
    // Starts true and is only ever combined with "and", so one slot outside the column in any
    // frame keeps it false to the end.
    bool slotsInside = true;
  };

  // Loads the gameplay scene and taps alternating halves for `frames` frames.
  Played Play(int frames) {
    Played out;
    engine::random::Seed(7);
    // The file holds a single target, so 0 is the only valid kind. It is set before the scene
    // loads, because the column is built then.
    core::ObjectManager::forcedKind = 0;
    engine::World world;
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    EXPECT_TRUE(world.LoadSceneNow("Main"));
    world.RunFrame(1.0f / 60);
    core::ObjectManager* column = core::ObjectManager::Instance();
    core::Player* boxer = core::Player::Instance();
    if (!column || !boxer) {
      // ASSERT macros need a function that returns void, so the failure is recorded by hand and
      // the empty result returned.
      ADD_FAILURE() << "the gameplay scene has no column or no boxer";
      return out;
    }
    const float w = static_cast<float>(engine::screen::Width()), h = static_cast<float>(engine::screen::Height());
    for (int frame = 0; frame < frames; ++frame) {
      // One tap every six frames: frame 0 taps at 0.2 of the width, frame 6 at 0.8, frame 12 at
      // 0.2 again. A run of 240 frames makes 40 taps in four seconds of game time.
      if (frame % 6 == 0) engine::input::InjectTap({(frame / 6) % 2 ? w * 0.8f : w * 0.2f, h * 0.7f});
      world.RunFrame(1.0f / 60);
      // Measured again after each frame, so the slots are compared with the column as it is now.
      const int n = static_cast<int>(column->listObj.size());
      for (int slot : column->listWeaponID) out.slotsInside = out.slotsInside && slot >= 0 && slot < n;
    }
    out.pieces = static_cast<int>(column->listObj.size());
    out.strikes = boxer->countAttack;
    return out;
  }

  std::optional<testing_support::TempDir> folder_;
  fs::path dir_;
  std::vector<fs::path> previousRoots_;
  engine::log::Capture log_;
};

TEST_F(CataloguePlayTest, OutOfRangeKindsAreClampedAndPlaySafely) {
  const struct Case {
    const char* fields;
    // Pieces expected after clamping to 1 to 100: -5 gives 1, 2000000000 gives 100, and 11 is
    // kept.
    int pieces;
    const char* message;
  } cases[] = {
      {R"("numberObject": -5, "posWea": 3)", 1, "field \"numberObject\" -5 is out of range"},
      {R"("numberObject": 2000000000, "posWea": 3)", 100, "field \"numberObject\" 2000000000 is out of range"},
      {R"("numberObject": 100000, "posWea": 3)", 100, "field \"numberObject\" 100000 is out of range"},
      {R"("numberObject": 11, "posWea": -3)", 11, "field \"posWea\" -3 is out of range"},
      {R"("numberObject": 11, "posWea": 0, "posHit": {"anim": [{"hitTo": -4}, {"hitTo": 900}]})", 11,
       "field \"hitTo\" 900 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    log_.Clear();
    WriteTarget(c.fields);
    const Played played = Play(240);
    EXPECT_EQ(played.pieces, c.pieces);
    // Slots that never had to move prove little, so at least one tap must have landed as a strike.
    EXPECT_GT(played.strikes, 0);
    EXPECT_TRUE(played.slotsInside);
    EXPECT_TRUE(log_.Contains(engine::log::Level::Error, c.message));
  }
}

}  // namespace
