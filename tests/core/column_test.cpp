// The target column: knock-offs, the three-slot shift, riding weapons and
// coins, and when new ones enter.
#include <set>

#include "core_fixture.h"

namespace {

using core_testing::CoreWorld;

// Drives the target column straight through RefeshObjPos and Reborn, with no taps from the boxer.
// Build from the CoreWorld fixture must come first: it runs one frame, after which the column has
// its pieces and spares. The tests then read the column's public lists, where a weapon's slot sits
// in listWeaponID at the index the weapon has in listWeapon.
class ColumnTest : public CoreWorld {};

// Copies the offsets out in slot order, lowest piece first, so a snapshot taken before a strike is
// not changed by it.
std::vector<float> PieceXs(const core::ObjectManager& column) {
  std::vector<float> xs;
  for (auto* p : column.listObj) xs.push_back(p->GetTransform().LocalPosition().x);
  return xs;
}

TEST_F(ColumnTest, StrikeKnocksOffTheStruckSlotAndItsNeighbours) {
  struct Case {
    int hitPos;
    std::set<int> knocked;  // slots cleared by the strike
    bool lowestPieceMoves;
  };
  const Case cases[] = {{1, {0, 1, 2}, true}, {2, {1, 2, 3}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitPos);
    // GoogleTest has already run SetUp once and will run TearDown once more at the end, so this
    // order keeps the pairs balanced and gives each case a column with no earlier strikes.
    TearDown();
    SetUp();
    Build(0, [](data::CreateObject& kind) {
      kind.posWea = 1;  // weapons that survive drop one slot: easy to follow
      kind.hitForce.assign(3, {});
    });
    for (int slot = 0; slot <= 4; ++slot) PlaceWeapon(slot, slot % 2 ? 1.0f : -1.0f);
    const auto before = PieceXs(*column);
    column->RefeshObjPos(c.hitPos, 1);

    std::set<int> survivors;  // original slots of the weapons still live
    // A survivor has dropped one slot, so adding 1 gives back where it started. With hitPos 2 only
    // the weapon from slot 4 is left, now with id 3.
    for (int id : column->listWeaponID) survivors.insert(id + 1);
    for (int slot = 0; slot <= 4; ++slot) {
      const bool knocked = c.knocked.count(slot) > 0;
      // Slot 0 not knocked off drops below the column and leaves too.
      const bool stays = !knocked && slot - 1 >= 0;
      EXPECT_EQ(survivors.count(slot) > 0, stays) << "slot " << slot;
    }
    const auto after = PieceXs(*column);
    // The lowest piece is inside the shift only when hitPos is 1, where it takes the offset of
    // piece 3. With hitPos 2 the shift starts at piece 1.
    EXPECT_EQ(after[0] != before[0], c.lowestPieceMoves);
    // Each moved piece took the offset of the piece three slots above.
    for (std::size_t i = std::max(c.hitPos - 1, 0); i + 3 < before.size(); ++i) EXPECT_EQ(after[i], before[i + 3]);
    const float xPos = column->xPos;
    // The top three pieces have nothing three slots above to copy, so their new offsets can only
    // be checked against the range from -xPos to xPos.
    for (std::size_t i = before.size() - 3; i < before.size(); ++i) {
      EXPECT_GE(after[i], -xPos);
      EXPECT_LE(after[i], xPos);
    }
  }
}

TEST_F(ColumnTest, WeaponsEnterEverySecondStrikeAndCoinsOnlyOnMultiplesOfFour) {
  Build(0);
  const int top = column->TheObject->numberObject - 1;
  int weapons = 0;
  for (int strike = 1; strike <= 200; ++strike) {
    // Live and spare weapons are counted together because a strike may only move weapons between
    // the two lists.
    const std::size_t weaponsBefore = column->listWeapon.size() + column->listPoolWeapon.size();
    std::set<engine::GameObject*> oldCoins(column->ListCoin.begin(), column->ListCoin.end());
    // Newness is judged by pointer, so a weapon that left and came back within one strike would
    // count as old.
    std::set<engine::GameObject*> oldWeapons(column->listWeapon.begin(), column->listWeapon.end());
    column->RefeshObjPos(1, strike % 2 ? 1.0f : -1.0f);
    ASSERT_EQ(column->listWeapon.size() + column->listPoolWeapon.size(), weaponsBefore);  // nothing made

    engine::GameObject* entered = nullptr;
    for (std::size_t i = 0; i < column->listWeapon.size(); ++i)
      if (!oldWeapons.count(column->listWeapon[i])) {
        entered = column->listWeapon[i];
        EXPECT_EQ(column->listWeaponID[i], top);
      }
    EXPECT_EQ(entered != nullptr, strike % 2 == 0) << "strike " << strike;
    weapons += entered != nullptr;

    // A coin is allowed on every fourth strike but not required, so a strike without one passes.
    for (engine::GameObject* c : column->ListCoin) {
      if (oldCoins.count(c)) continue;
      EXPECT_EQ(strike % 4, 0) << "a coin entered on strike " << strike;
      ASSERT_NE(entered, nullptr);
      // Opposite sides of the column's top piece.
      const float axis = column->listObj.back()->GetTransform().Position().x;
      // The two signed distances from the axis have a negative product only when coin and weapon
      // are on different sides.
      EXPECT_LT((c->GetTransform().Position().x - axis) * (entered->GetTransform().Position().x - axis), 0);
      EXPECT_EQ(c->GetComponent<core::Coin>()->id, top);
    }
  }
  EXPECT_EQ(weapons, 100);
}

TEST_F(ColumnTest, RebornClearsWeaponsButKeepsCoinsAndCount) {
  Build(0);
  for (int i = 0; i < 12; ++i) column->RefeshObjPos(1, 1);
  // Without a live weapon here, the empty lists checked after Reborn would prove nothing.
  ASSERT_FALSE(column->listWeapon.empty());
  const auto coins = column->ListCoin;
  const int count = column->countWea;
  column->Reborn();
  EXPECT_TRUE(column->listWeapon.empty());
  EXPECT_TRUE(column->listWeaponID.empty());
  EXPECT_EQ(column->ListCoin, coins);
  EXPECT_EQ(column->countWea, count);
  // Every weapon is a spare again, the same number as right after the column is built.
  EXPECT_EQ(column->listPoolWeapon.size(), static_cast<std::size_t>(column->TheObject->numberObject));
  for (auto* w : column->listPoolWeapon) EXPECT_FALSE(w->ActiveSelf());
}

TEST_F(ColumnTest, SceneStartBuildsPiecesSparesAndPlacesTheBoxer) {
  Build(1);
  // Must stay a reference: the last check compares the address of posHit, which a copy would not
  // share.
  const data::CreateObject& kind = *column->TheObject;
  EXPECT_EQ(column->listObj.size(), static_cast<std::size_t>(kind.numberObject));
  EXPECT_EQ(column->listPoolWeapon.size(), static_cast<std::size_t>(kind.numberObject));
  EXPECT_EQ(column->listPoolCoin.size(), 20u);
  EXPECT_TRUE(column->listWeapon.empty());
  EXPECT_TRUE(column->ListCoin.empty());
  for (std::size_t i = 0; i < column->listObj.size(); ++i) {
    const auto p = column->listObj[i]->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, kind.basePos + kind.widthAheight.y * static_cast<float>(i));
    auto* pic = column->listObj[i]->GetTransform().Child(0).Object().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(pic->sortingOrder, static_cast<int>(i));
    EXPECT_NE(pic->sprite, nullptr);
  }
  const auto at = boxer->GetTransform().Position();
  // The boxer starts on the left, hence the minus sign.
  EXPECT_FLOAT_EQ(at.x, -kind.posPlay.x);
  EXPECT_FLOAT_EQ(at.y, kind.posPlay.y);
  EXPECT_EQ(boxer->animInfo, &kind.posHit);
}

}  // namespace
