// The menu's shop as the Menu scene lays it out (the real builder), on a
// 720 x 1280 canvas with the panel animation, the overlay, a dressed boxer
// and a profile on a temporary data folder; messages to the player recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/boxer/boxer_rig.h"
#include "core/boxer/play_item.h"
#include "core/gmcore.h"
#include "data/game_manager_data.h"
#include "data/player_messages.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/files.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/platform/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"
#include "scenes/overlay.h"
#include "scenes/panel_animation.h"
#include "scenes/shop_lists.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/item_select_manager.h"
#include "ui/menu/panel_buy.h"
#include "support/temp_data_dir.h"

namespace shop_test {

namespace fs = std::filesystem;

class Messages : public engine::Component, public data::PlayerMessages {
 public:
  void DialogShow(const std::string& text) override { said.push_back(text); }
  std::vector<std::string> said;
};

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = data_.emplace("ko_shop_").Path();
    engine::input::Reset();
    engine::screen::SetSize(720, 1280);
    world = std::make_unique<engine::World>();
    engine::ui::AddInterfaceSystems(*world);
    world->AddSystem<engine::AnimatorSystem>();
    world->AddSystem<engine::TweenSystem>();
  }
  void TearDown() override {
    world.reset();
    engine::input::Reset();
    data_.reset();
  }

  // Builds the shop; `edit` may change the data manager's catalogue and the
  // profile before the shop's first frame makes the buttons.
  template <class Edit>
  void Build(Edit edit) {
    engine::World& w = *world;
    w.BeginBuild();
    core = &w.CreateObject("GameCore").AddComponent<core::GMCORE>();
    store = &w.CreateObject("Data").AddComponent<data::GameManagerData>();
    auto& canvasObject = w.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
    scenes::BuildPanelAnimation(w, canvasObject.GetTransform());
    area = &engine::ui::CreateElement(w, "ShopArea", &canvasObject.GetTransform(), {0.5f, 0.5f}, {0, -120},
                                      {650, 720});
    rig = core::BuildBoxerRig(w, nullptr, data::CreateSkin{}, 0);
    look = &core::AddLook(rig);
    auto lists = scenes::BuildShopLists(w, *area, look);
    shop = &lists.shop;
    scroll = &lists.scroll;
    panel = &lists.panelBuy;
    overlay = &scenes::BuildOverlay(w);
    w.EndBuild();
    edit(*store);
    Step();
    // After the overlay's own registration, which it makes as it starts.
    messages = &w.CreateObject("Messages").AddComponent<Messages>();
    data::PlayerMessages::Register(*messages, *messages);
  }
  void Build() {
    Build([](data::GameManagerData&) {});
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->RunFrame(1.0f / 60);
  }

  // The buttons of a section grid, in order.
  static std::vector<engine::GameObject*> Buttons(engine::GameObject* grid) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : grid->GetTransform().Children()) out.push_back(&t->Object());
    return out;
  }
  static menu::ButtonBuy& Buy(engine::GameObject* button) { return *button->GetComponent<menu::ButtonBuy>(); }
  static bool Locked(engine::GameObject* button) { return Buy(button).lockUI->ActiveSelf(); }
  static bool Worn(engine::GameObject* button) { return Buy(button).equip->ActiveSelf(); }
  static void Press(engine::GameObject* button) { ASSERT_TRUE(button->GetComponent<engine::ui::Button>()->Press()); }
  // The button standing for `id` in a section.
  engine::GameObject* ButtonOf(engine::GameObject* grid, int id) {
    for (engine::GameObject* b : Buttons(grid))
      if (Buy(b).item.id == id) return b;
    ADD_FAILURE() << "no button for id " << id;
    return nullptr;
  }
  bool Said(const std::string& text) const {
    for (const std::string& s : messages->said)
      if (s == text) return true;
    return false;
  }
  float SectionY(engine::GameObject* grid) const {
    return engine::ui::RectOf(grid->GetTransform().Parent()->Object()).AnchoredPosition().y;
  }

  std::unique_ptr<engine::World> world;
  core::GMCORE* core = nullptr;
  data::GameManagerData* store = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::GameObject* area = nullptr;
  core::BoxerRig rig;
  core::PlayItem* look = nullptr;
  menu::ItemSelectManager* shop = nullptr;
  engine::ui::ScrollView* scroll = nullptr;
  menu::PanelBuy* panel = nullptr;
  hud::GameMasterUI* overlay = nullptr;
  Messages* messages = nullptr;

 private:
  std::optional<testing_support::TempDataDir> data_;  // the data folder, for the test's length
  fs::path dir_;
};

}  // namespace shop_test
