// What the shop costs after the menu has started: no button is made or
// destroyed, and scrolling and refreshing marks allocate nothing.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <functional>

#include "shop_fixture.h"

namespace {

int CountObjects(engine::Transform& t) {
  int n = 1;
  for (engine::Transform* child : t.Children()) n += CountObjects(*child);
  return n;
}

using ShopCost = shop_test::ShopFixture;

TEST_F(ShopCost, ButtonsAreMadeOnceAndRefreshingAndScrollingAllocateNothing) {
  Build();
  engine::Transform& content = shop->masterContainer->GetTransform();
  const int objects = CountObjects(content);
  ASSERT_GT(objects, 50);

  auto drag = [&](float from, float to) {
    const engine::Vec2 a = canvas->CanvasToScreen({360, from}), b = canvas->CanvasToScreen({360, to});
    engine::input::InjectPointer(engine::input::PointerPhase::Down, 5, a);
    Step();
    for (int i = 1; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6;
      engine::input::InjectPointer(engine::input::PointerPhase::Move, 5, {a.x, a.y + (b.y - a.y) * t});
      Step();
    }
    engine::input::InjectPointer(engine::input::PointerPhase::Up, 5, b);
    Step(90);
  };
  auto refresh = [&] {
    for (engine::GameObject* grid :
         {shop->hatContainer, shop->glovesContainer, shop->skinContainer, shop->TatooGrid()})
      shop->RefeshChild(grid);
    shop->RefreshTatoo();
  };
  // Warm up: one of each grows every buffer once.
  drag(300, 600);
  engine::input::InjectWheel(canvas->CanvasToScreen({360, 400}), -2);
  Step(90);
  refresh();
  Step(10);

  testing_support::AllocationScope scope;
  drag(300, 700);
  engine::input::InjectWheel(canvas->CanvasToScreen({360, 400}), 3);
  Step(90);
  refresh();
  Step(10);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_GT(scroll->Position(), 0);  // it did scroll
  EXPECT_EQ(CountObjects(content), objects);

  // Equips and a buy later on make no button either.
  store->SetGold(data::CoinKind::Coins, 5000, true);
  ASSERT_TRUE(ButtonOf(shop->hatContainer, 0)->GetComponent<engine::ui::Button>()->Press());
  Step(60);
  EXPECT_EQ(CountObjects(content), objects);
}

}  // namespace
