// The rules the shop and the dressing room share: what a tap on an item
// leads to by kind, ownership and price, the tattoos' lock, and how an item
// that is not sold is earned.
#include <gtest/gtest.h>

#include <string>

#include "shop_fixture.h"
#include "ui/menu/wardrobe_rules.h"

namespace {

using menu::TapVerdict;
using WardrobeRules = shop_test::ShopFixture;

// A missing id records a test failure, but a reference must still be returned, so the first entry
// stands in for it; `list` must therefore not be empty. The result points into `list` and is valid
// only while that list is.
const data::CreateItems& ItemOf(const std::vector<data::CreateItems>& list, int id) {
  for (const data::CreateItems& item : list)
    if (item.id == id) return item;
  ADD_FAILURE() << "no item " << id;
  return list.front();
}

TEST_F(WardrobeRules, ATapIsJudgedByKindOwnershipAndPrice) {
  // These two grants make the rows for hat 3 and gloves 2 come out as Wear, while hat 4 and gloves
  // 5 stay unowned and come out as Buy.
  Build([](data::GameManagerData& s) {
    s.SetListItemAva(3, "Hat");
    s.SetListItemAva(2, "Gloves");
  });
  struct Case {
    const char* type;
    int id;
    int skins;  // skins owned: 1 keeps the tattoos covered
    TapVerdict verdict;
    const char* message;  // for Earn and Refuse
  };
  const Case cases[] = {
      {"Hat", 3, 1, TapVerdict::Wear, ""},
      {"Hat", 0, 1, TapVerdict::Wear, ""},  // everyone owns id 0
      {"Hat", 4, 1, TapVerdict::Buy, ""},
      {"Hat", 13, 1, TapVerdict::Earn, "This item not sell"},  // video price 9999
      {"Gloves", 2, 1, TapVerdict::Wear, ""},
      {"Gloves", 5, 1, TapVerdict::Buy, ""},
      {"Skin", 0, 1, TapVerdict::Wear, ""},
      {"Skin", 3, 1, TapVerdict::Earn, "Please upgrade your body to unlock it"},
      {"Skin", 4, 1, TapVerdict::Earn, "This item not for sell"},
      {"Tatoo", 0, 1, TapVerdict::Refuse, "Own a second skin to unlock the tattoos"},
      {"Tatoo", 4, 1, TapVerdict::Refuse, "Own a second skin to unlock the tattoos"},
      {"Tatoo", 0, 2, TapVerdict::Wear, ""},
      {"Tatoo", 4, 2, TapVerdict::Buy, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id) + ", skins " + std::to_string(c.skins));
    // The grant is not undone between rows, as all rows share one store. Rows with two skins must
    // therefore come last: a row with one skin after them would fail the lock check below.
    if (c.skins > 1) store->SetListItemAva(1, "Skin");
    ASSERT_EQ(menu::TattoosLocked(*store), c.skins < 2);
    const std::string type = c.type;
    // The last branch takes every other type, so a misspelt kind would be looked up among the
    // tattoos.
    const auto& list = type == "Hat"      ? store->listItem
                       : type == "Gloves" ? store->listGloves
                       : type == "Skin"   ? store->listSkinShop
                                          : store->listTatoo;
    const menu::ItemTap tap = menu::JudgeTap(*store, ItemOf(list, c.id), c.type);
    EXPECT_EQ(tap.verdict, c.verdict);
    EXPECT_EQ(tap.message, c.message);
  }
}

TEST_F(WardrobeRules, AnItemNotSoldSaysHowItIsEarned) {
  Build();
  EXPECT_EQ(menu::HowEarned(ItemOf(store->listSkinShop, 1)), "Unlocked by the BODY upgrade, level 1");
  EXPECT_EQ(menu::HowEarned(ItemOf(store->listSkinShop, 3)), "Unlocked by the BODY upgrade, level 3");
  EXPECT_EQ(menu::HowEarned(ItemOf(store->listSkinShop, 4)), "The prize of day 8 of the daily reward");
  EXPECT_EQ(menu::HowEarned(ItemOf(store->listItem, 13)), "The prize of day 8 of the daily reward");
  // Working on a copy leaves the store's own list as it was. Unlike hat 13, hat 5 has no prize day
  // to name, so marking it not for sale yields the plain fallback text.
  data::CreateItems other = ItemOf(store->listItem, 5);
  other.priceVideo = data::kNotForSale;
  EXPECT_EQ(menu::HowEarned(other), "Not for sale");
}

}  // namespace
