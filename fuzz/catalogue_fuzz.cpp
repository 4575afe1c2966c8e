// Fuzz target: the catalogue loader on arbitrary text, then a short run of
// play on what it loaded. The first byte picks which catalogue file the text
// stands for; the other files are the game's own. The gameplay scene is built
// on the result and struck from both sides for a few seconds of game time,
// through a death and the continue offer, so that the values reach the
// column, the strike table, the bar, the character look and the HUD that use
// them. Bad data may only be logged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/object_manager.h"
#include "data/catalogue.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/files.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"
#include "scenes/scenes.h"

namespace {

const data::Catalogue& GameCatalogue() {
  static const data::Catalogue catalogue = data::LoadCatalogue();
  return catalogue;
}

// Eight seconds of play: enough strikes for weapons to ride the whole column
// and for the boxer to die at least once when he taps one side.
constexpr int kFrames = 120;
constexpr float kStep = 1.0f / 15;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetHook([](engine::log::Level, std::string_view) {}, /*quiet=*/true);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ko_fuzz_catalogue_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::files::SetDataDir(dir);
  scenes::RegisterGameScenes();
  GameCatalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kFiles = std::size(data::kCatalogueFiles);
  const std::string_view file = data::kCatalogueFiles[bytes[0] % kFiles];
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  data::Catalogue catalogue = GameCatalogue();
  // A text that is no catalogue file changes nothing: the game's own
  // catalogue needs no play here.
  if (!data::ReadCatalogueText(file, text, catalogue)) return 0;
  data::CheckCatalogue(catalogue);
  const int kinds = static_cast<int>(catalogue.listObject.size());
  data::SetSharedCatalogue(std::move(catalogue));

  // The same input plays the same run.
  engine::random::Seed(size);
  engine::SettingsStore::Reset();
  engine::input::Reset();
  core::ObjectManager::forcedKind = kinds > 0 ? static_cast<int>(bytes[0] / kFiles) % kinds : -1;
  {
    engine::World world;
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    if (world.LoadSceneNow("Main")) {
      const float w = static_cast<float>(engine::screen::Width());
      const float h = static_cast<float>(engine::screen::Height());
      for (int frame = 0; frame < kFrames; ++frame) {
        // Mostly the left, sometimes the right: strikes, weapons and a death.
        if (frame % 2 == 0) engine::input::InjectTap({frame % 10 == 0 ? w * 0.8f : w * 0.2f, h * 0.7f});
        // The continue offer, when it shows.
        if (frame == kFrames / 2)
          if (engine::GameObject* offer = world.Find("Continue"))
            if (auto* button = offer->GetComponent<engine::ui::Button>()) button->Press();
        world.RunFrame(kStep);
      }
    }
  }
  core::ObjectManager::forcedKind = -1;
  data::ResetSharedCatalogue();
  return 0;
}
