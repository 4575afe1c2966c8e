// The boxer of a run, built by the real gameplay scene, wears the look the
// player chose in the shop, read from the saved profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/boxer/play_item.h"
#include "data/game_manager_data.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// Carries a choice of look from one World to another through the saved profile. The first World
// stores the selections and is destroyed at the end of its block, so the second, built by the real
// scene builder, can know them only from what was saved. The test then compares the renderers of
// the boxer's PlayItem with the entries of the store that the gameplay scene itself holds. The
// data folder and the resets come first, so no earlier profile or input leaks in.
TEST(BoxerLookInPlay, TheRunsBoxerWearsTheSavedChoice) {
  const testing_support::TempDir folder("ko_look_play_");
  const fs::path& dir = folder.Path();
  engine::files::SetDataDir(dir);
  engine::SettingsStore::Reset();
  engine::input::Reset();
  {
    // The menu's choices, saved.
    engine::World menu;
    auto& store = menu.CreateObject("Data").AddComponent<data::GameManagerData>();
    // The first pair is spelled out to give the list its element type; the others are converted to
    // it.
    for (auto [id, kind] : {std::pair{3, "Hat"}, {2, "Gloves"}, {6, "Tatoo"}, {2, "Skin"}}) {
      store.SetListItemAva(id, kind);
      store.SetItemSelect(id, kind);
    }
    store.SetItemSelect(10, "Color");
  }
  engine::World::RegisterScene("Main", scenes::BuildMainScene);
  {
    engine::World world;
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    world.RunFrame(1.0f / 60);

    engine::GameObject* boxer = world.FindWithTag("Player");
    ASSERT_NE(boxer, nullptr);
    const core::PlayItem* look = boxer->GetComponent<core::PlayItem>();
    ASSERT_NE(look, nullptr);
    // Fatal checks, because the comparisons below go through these pointers without testing them
    // again.
    for (const engine::SpriteRenderer* r : look->Parts()) ASSERT_NE(r, nullptr);
    for (const engine::SpriteRenderer* r : look->clothes) ASSERT_NE(r, nullptr);
    ASSERT_TRUE(look->hatPos && look->tatooPos && look->leftGloves && look->rightGloves);
    EXPECT_EQ(look->anim, boxer->GetComponent<engine::Animator>());

    const data::GameManagerData& store = *data::GameManagerData::Instance();
    auto sprite = [](const std::string& id) { return engine::Sprite::Get(id); };
    EXPECT_TRUE(look->hatPos->Enabled());
    // The saved id is used as a subscript, which names the right entry only while each item stands
    // at the position of its id, here 3 for the hat.
    EXPECT_EQ(look->hatPos->sprite, sprite(store.listItem[3].sprite));
    EXPECT_TRUE(look->leftGloves->Enabled());
    EXPECT_EQ(look->rightGloves->sprite, sprite(store.listGloves[2].sprite2));
    EXPECT_TRUE(look->tatooPos->Enabled());
    EXPECT_EQ(look->tatooPos->sprite, sprite(store.listTatoo[6].sprite));
    EXPECT_EQ(look->body->sprite, sprite(store.listSkin[2].body));
    EXPECT_EQ(look->clothes[1]->sprite, sprite(store.listSkin[2].bodyClothes));
    EXPECT_EQ(look->head->color, store.listColor[10].myColor);
    // The chosen colour belongs to the skin: the head takes it, while the clothes stay white and
    // so keep the colours of their pictures.
    EXPECT_EQ(look->clothes[0]->color, engine::Color::White());
  }
  engine::input::Reset();
  engine::SettingsStore::Reset();
}

}  // namespace
