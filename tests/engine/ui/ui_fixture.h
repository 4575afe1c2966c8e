// A world with the input and interface systems, a 720x1280 screen and one
// canvas, plus helpers to place boxes and tap them, for the interface tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

// Records every pointer down it hears.
class PressSpy : public engine::Component, public engine::ui::PointerDownHandler {
 public:
  void OnPointerDown(engine::Vec2 screenPos) override { presses.push_back(screenPos); }
  std::vector<engine::Vec2> presses;
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::screen::SetSize(720, 1280);
    engine::input::Reset();
    engine::ui::AddInterfaceSystems(world);
    canvasObject = &world.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
  }
  ~UiFixture() override { engine::input::Reset(); }

  // A box with an image: bottom-left corner at canvas point `corner`.
  engine::GameObject& Box(const std::string& name, engine::Vec2 corner, engine::Vec2 size,
                          engine::GameObject* parent = nullptr) {
    engine::GameObject& o =
        engine::ui::CreateElement(world, name, &(parent ? *parent : *canvasObject).GetTransform());
    engine::ui::RectOf(o).Place({0, 0}, corner, size);
    o.AddComponent<engine::ui::Image>();
    return o;
  }
  // A press and release at canvas point `p` (y up), delivered in one frame.
  void Tap(engine::Vec2 p) {
    engine::input::InjectTap(canvas->CanvasToScreen(p));
    world.RunFrame(1.0f / 60);
  }
  void Down(std::int64_t finger, engine::Vec2 p) {
    engine::input::InjectPointer(engine::input::PointerPhase::Down, finger, canvas->CanvasToScreen(p));
  }
  void Up(std::int64_t finger, engine::Vec2 p) {
    engine::input::InjectPointer(engine::input::PointerPhase::Up, finger, canvas->CanvasToScreen(p));
  }
  void Frame() { world.RunFrame(1.0f / 60); }

  engine::World world;
  engine::GameObject* canvasObject = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};

}  // namespace ui_test
