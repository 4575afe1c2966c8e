// A small gameplay world built in code: the game state, a data manager on a
// temporary data folder with the real catalogue, a boxer with a trigger
// collider, and a column whose templates are plain objects. Steps at a fixed
// 1/60 s with a seeded generator.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/back_to_master.h"
#include "core/coin.h"
#include "core/gmcore.h"
#include "core/hit_blink_particle.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "core/run_display.h"
#include "core/object_pool.h"
#include "core/smart_pool.h"
#include "data/catalogue.h"
#include "data/game_manager_data.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace core_testing {

namespace fs = std::filesystem;

inline const engine::Template& PieceTemplate() {
  static const engine::Template t("TestPiece", [](engine::GameObject& root) {
    auto& pic = root.GetWorld().CreateObject("picture", &root.GetTransform());
    pic.AddComponent<engine::SpriteRenderer>();
  });
  return t;
}

inline const engine::Template& WeaponTemplate() {
  static const engine::Template t("TestWeapon", [](engine::GameObject& root) {
    root.SetTag("Weapon");
    root.AddComponent<engine::BoxCollider2D>(engine::Vec2{1.0f, 0.4f}, engine::Vec2{0.3f, 0}, true);
  });
  return t;
}

inline const engine::Template& CoinTemplate() {
  static const engine::Template t("TestCoin", [](engine::GameObject& root) {
    root.SetTag("Coin");
    root.AddComponent<engine::CircleCollider2D>(0.22f, engine::Vec2{}, true);
    auto& coin = root.AddComponent<core::Coin>();
    auto& sparkle = root.GetWorld().CreateObject("sparkle", &root.GetTransform());
    sparkle.SetActive(false);
    coin.effect = &sparkle.AddComponent<core::BackToMaster>();
  });
  return t;
}

inline const engine::Template& BurstTemplate() {
  static const engine::Template t("TestBurst", [](engine::GameObject& root) {
    root.AddComponent<core::ObjectPool>().time = 0.5f;
    root.AddComponent<core::HitBlinkParticle>();
  });
  return t;
}

inline const engine::Template& FlashTemplate() {
  static const engine::Template t("TestFlash", [](engine::GameObject& root) {
    root.AddComponent<core::ObjectPool>().time = 0.1f;
  });
  return t;
}

class CoreWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = data_.emplace("ko_core_").Path();
    engine::input::Reset();
    engine::random::Seed(1234);
    engine::Template::Register(BurstTemplate());
    world_ = std::make_unique<engine::World>();
    world_->AddSystem<engine::input::InputSystem>();
    world_->AddSystem<engine::PhysicsSystem>();
  }
  void TearDown() override {
    world_.reset();
    engine::input::Reset();
    data_.reset();
  }

  // Builds the run; `kind` is the catalogue's target kind to use, edited by
  // `edit` before the column is built.
  template <class Edit>
  void Build(int kind, Edit edit) {
    engine::World& w = *world_;
    w.BeginBuild();
    core = &w.CreateObject("GameCore").AddComponent<core::GMCORE>();
    store = &w.CreateObject("Data").AddComponent<data::GameManagerData>();
    auto& boxerObject = w.CreateObject("Boxer");
    boxerObject.SetTag("Player");
    boxerObject.AddComponent<engine::BoxCollider2D>(engine::Vec2{0.7f, 1.8f}, engine::Vec2{0.1f, 0.95f}, true);
    boxer = &boxerObject.AddComponent<core::Player>();
    boxer->hitEffect = &FlashTemplate();
    boxer->speedBar1 = {4, 1};
    auto& map = w.CreateObject("Map");
    w.CreateObject("BG", &map.GetTransform()).AddComponent<engine::SpriteRenderer>();
    auto& pool = w.CreateObject("Pool");
    pool.SetActive(false);
    column = &w.CreateObject("Column").AddComponent<core::ObjectManager>();
    column->piece = &PieceTemplate();
    column->weapon = &WeaponTemplate();
    column->coin = &CoinTemplate();
    column->map = &map.GetTransform();
    column->transPool = &pool.GetTransform();
    column->shadow = &w.CreateObject("Shadow");
    w.EndBuild();
    // The data manager woke and holds the catalogue: tune the kind now.
    core::ObjectManager::forcedKind = kind;
    data::CreateObject& chosen = store->listObject[static_cast<std::size_t>(kind)];
    chosen.effectHit = BurstTemplate().Name();
    edit(chosen);
    Step();  // first frames: the column is built
    core::ObjectManager::forcedKind = -1;
  }
  void Build(int kind = 0) {
    Build(kind, [](data::CreateObject&) {});
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->RunFrame(1.0f / 60);
  }

  // Takes a spare weapon and puts it live at `slot` on `side` (-1 left).
  engine::GameObject& PlaceWeapon(int slot, float side) {
    engine::GameObject* w = column->listPoolWeapon.front();
    column->listPoolWeapon.erase(column->listPoolWeapon.begin());
    const engine::Vec3 p = column->listObj[static_cast<std::size_t>(slot)]->GetTransform().Position();
    core::ObjectManager::InstantObj(*w, {p.x + side * column->TheObject->widthAheight.x * 0.5f, p.y, 0});
    w->GetTransform().SetLocalScale({side, 1, 1});
    column->listWeapon.push_back(w);
    column->listWeaponID.push_back(slot);
    return *w;
  }

  std::unique_ptr<engine::World> world_;
  core::GMCORE* core = nullptr;
  data::GameManagerData* store = nullptr;
  core::Player* boxer = nullptr;
  core::ObjectManager* column = nullptr;

 private:
  std::optional<testing_support::TempDataDir> data_;  // the data folder, for the test's length
  fs::path dir_;
};

}  // namespace core_testing
