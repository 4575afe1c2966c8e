// Tween of an interface element's anchored position.
#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/rect_transform.h"

namespace {

// Moves an interface element's anchored position over four frames and checks it halfway and at the
// end. The tween system has to be in the world before the tween is made.
TEST(AnchoredPositionTweenTest, MovesTheElementToItsGoal) {
  engine::World world;
  world.AddSystem<engine::TweenSystem>();
  auto& panel = world.CreateObject("panel");
  auto& element = world.CreateObject("button", &panel.GetTransform());
  auto& rect = element.AddComponent<engine::ui::RectTransform>();
  rect.SetAnchoredPosition({0, -100});
  engine::tween::AnchoredPosition(rect, {0, 300}, 0.2f);
  for (int i = 0; i < 2; ++i) world.RunFrame(0.05f);
  // Half of 0.2 s has passed, so y has covered half of the 400 units from -100.
  EXPECT_NEAR(rect.AnchoredPosition().y, 100.0f, 1e-3f);
  for (int i = 0; i < 2; ++i) world.RunFrame(0.05f);
  EXPECT_EQ(rect.AnchoredPosition(), (engine::Vec2{0, 300}));
}

}  // namespace
