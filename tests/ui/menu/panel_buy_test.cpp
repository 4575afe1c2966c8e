// The buy panel: the two ways to pay, refusals, one action per button per
// opening, an item owned meanwhile costing nothing, and the shop's marks
// after a buy.
#include <gtest/gtest.h>

#include "data/save_reader.h"
#include "engine/platform/files.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shop_fixture.h"

namespace {

class BuyTest : public shop_test::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    Build();
    panel->refreshGold = [this] { ++refreshes; };
  }
  // Taps the shop button of item `id` of `grid` and lets the panel settle.
  void Open(engine::GameObject* grid, int id) {
    Press(ButtonOf(grid, id));
    Step(40);
    ASSERT_TRUE(panel->Object().ActiveSelf());
    ASSERT_EQ(panel->tempItem.id, id);
  }
  void Pay(engine::ui::Button* button) {
    ASSERT_TRUE(button->Press());
    Step(40);
  }
  // A closed sub panel has shrunk to nothing (it is not hidden).
  bool Closed() const { return panel->GetTransform().LocalScale().x < 0.01f; }
  int refreshes = 0;
};

TEST_F(BuyTest, ThePanelShowsTheItemAndItsTwoPrices) {
  const data::CreateItems& hat = store->listItem[4];
  Open(shop->hatContainer, 4);
  EXPECT_EQ(panel->textTitle->Text(), hat.name);
  EXPECT_EQ(panel->textNormal->Text(), std::to_string(hat.price));
  EXPECT_EQ(panel->textVideo->Text(), std::to_string(hat.priceVideo));
  EXPECT_EQ(panel->sprite->sprite, engine::Sprite::Get(hat.sprite));
  EXPECT_EQ(engine::ui::RectOf(panel->sprite->Object()).Size(), hat.sizeUIonPanel);
  EXPECT_EQ(panel->buyNormal->onClick.ListenerCount(), 1u);
  EXPECT_EQ(panel->buyVideo->onClick.ListenerCount(), 1u);
}

TEST_F(BuyTest, CoinsEqualToThePriceBuyAndLeaveNothing) {
  const int price = store->listItem[4].price;
  store->SetGold(data::CoinKind::Coins, price, true);
  Open(shop->hatContainer, 4);
  Pay(panel->buyNormal);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 0);
  EXPECT_TRUE(store->GetListItemAva("Hat").Contains(4));
  EXPECT_TRUE(Said("Buy Success"));
  EXPECT_EQ(refreshes, 1);
  // Bought, not put on; its lock mark is gone at once.
  EXPECT_EQ(store->GetItemSelect("Hat"), 0);
  EXPECT_FALSE(Locked(ButtonOf(shop->hatContainer, 4)));
  EXPECT_FALSE(Worn(ButtonOf(shop->hatContainer, 4)));
  EXPECT_TRUE(Closed());
  // The saved profile holds it.
  const auto bytes = engine::files::ReadAll(store->FilePath());
  ASSERT_TRUE(bytes.has_value());
  std::string error;
  const auto saved = data::DecodeProfile(*bytes, &error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_TRUE(saved->MyData.listHatAva.Contains(4));
  EXPECT_EQ(saved->MyData.gold, 0);
  // The next tap puts it on.
  Press(ButtonOf(shop->hatContainer, 4));
  EXPECT_EQ(store->GetItemSelect("Hat"), 4);
}

TEST_F(BuyTest, VideoCoinsBelowThePriceAreRefusedEnoughBuy) {
  const data::CreateItems* item = nullptr;
  for (const auto& t : store->listTatoo)
    if (t.priceVideo == 4) item = &t;
  ASSERT_NE(item, nullptr);
  const int id = item->id;
  store->SetListItemAva(1, "Skin");  // a second skin opens the tattoos
  store->SetGold(data::CoinKind::VideoCoins, 3, true);
  store->SetGold(data::CoinKind::Coins, 5000, true);
  Open(shop->TatooGrid(), id);
  Pay(panel->buyVideo);
  EXPECT_TRUE(Said("Buy Failed"));
  EXPECT_EQ(store->GetGold(data::CoinKind::VideoCoins), 3);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 5000);
  EXPECT_FALSE(store->GetListItemAva("Tatoo").Contains(id));
  EXPECT_FALSE(Closed());  // still open
  EXPECT_EQ(refreshes, 0);
  store->SetGold(data::CoinKind::VideoCoins, 1, true);
  Pay(panel->buyVideo);
  EXPECT_EQ(store->GetGold(data::CoinKind::VideoCoins), 0);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 5000);
  EXPECT_TRUE(store->GetListItemAva("Tatoo").Contains(id));
  EXPECT_FALSE(Locked(ButtonOf(shop->TatooGrid(), id)));
}

TEST_F(BuyTest, APanelOpenedForAThenBBuysOnlyBAndOnce) {
  store->SetGold(data::CoinKind::Coins, 5000, true);
  Open(shop->hatContainer, 4);
  ASSERT_TRUE(shop->btnClosePanelBuy->Press());
  Step(40);
  EXPECT_TRUE(Closed());
  Open(shop->glovesContainer, 3);
  EXPECT_EQ(panel->buyNormal->onClick.ListenerCount(), 1u);
  Pay(panel->buyNormal);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 5000 - store->listGloves[3].price);
  EXPECT_TRUE(store->GetListItemAva("Gloves").Contains(3));
  EXPECT_FALSE(store->GetListItemAva("Hat").Contains(4));
  EXPECT_EQ(refreshes, 1);
}

// Owned by the time the buy completes (a second press, or the same item got
// another way): answered, and nothing is charged.
TEST_F(BuyTest, AnItemOwnedMeanwhileCostsNothing) {
  store->SetGold(data::CoinKind::Coins, 5000, true);
  store->SetGold(data::CoinKind::VideoCoins, 10, true);
  Open(shop->hatContainer, 5);
  store->SetListItemAva(5, "Hat");
  const int owned = store->GetListItemAva("Hat").Count();
  messages->said.clear();
  Pay(panel->buyNormal);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 5000);
  EXPECT_EQ(messages->said, std::vector<std::string>{"The item already have."});
  EXPECT_EQ(store->GetListItemAva("Hat").Count(), owned);
  EXPECT_TRUE(Closed());
  // A second press of a buy that went through costs nothing either.
  Open(shop->hatContainer, 6);
  Pay(panel->buyVideo);
  const int left = store->GetGold(data::CoinKind::VideoCoins);
  EXPECT_TRUE(store->GetListItemAva("Hat").Contains(6));
  ASSERT_TRUE(panel->buyVideo->Press());
  Step(40);
  EXPECT_EQ(store->GetGold(data::CoinKind::VideoCoins), left);
}

}  // namespace
