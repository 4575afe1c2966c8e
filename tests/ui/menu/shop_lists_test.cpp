// The shop's sections: grid fitting, the section layout, the marks, every
// kind's equip and refusal, the tattoo cover and the colour bought with a
// rewarded video.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "shop_fixture.h"
#include "ui/menu/ui_grid_auto_fit.h"

namespace {

using shop_test::ShopFixture;

// A grid of `children` buttons in 3 columns, cells 200 high, margins 10
// above and 20 below.
TEST(UIGridAutoFitTest, RowsAndHeightFollowTheButtons) {
  engine::World world;
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  auto& parent = engine::ui::CreateElement(world, "Section", &canvas.GetTransform(), {0.5f, 0.5f}, {0, 0}, {600, 100});
  struct Case {
    int children, rows;
  };
  // Seven buttons in three columns need a partly filled third row, so the count rounds up; six
  // fill two rows exactly and must not gain one. With 7 buttons the height is 10 + 20 + 3 * 200 =
  // 630, and with none it is just the margins, 30.
  for (const Case c : {Case{7, 3}, Case{6, 2}, Case{0, 0}, Case{1, 1}, Case{3, 1}}) {
    SCOPED_TRACE(std::to_string(c.children) + " buttons");
    // The grid starts 300 wide under a parent 600 wide, so the expected scale is 600 / 300 = 2.
    // The starting height of 50 matches no case, so a fit that left the height alone would fail.
    auto& grid = engine::ui::CreateElement(world, "Grid", &parent.GetTransform(), {0.5f, 0.5f}, {0, 0}, {300, 50});
    auto& layout = grid.AddComponent<engine::ui::GridLayout>();
    layout.cellSize = {100, 200};
    layout.padding.top = 10;
    layout.padding.bottom = 20;
    for (int i = 0; i < c.children; ++i) engine::ui::CreateElement(world, "Button", &grid.GetTransform());
    auto& fit = grid.AddComponent<menu::UIGridAutoFit>();
    fit.numCol = 3;
    // Called directly, with no frame run first, so the size and scale checked below come from this
    // call.
    fit.Active();
    EXPECT_EQ(menu::UIGridAutoFit::Rows(c.children, 3), c.rows);
    EXPECT_FLOAT_EQ(fit.totalSize, 30 + 200.0f * c.rows);
    EXPECT_FLOAT_EQ(engine::ui::RectOf(grid).Size().y, fit.totalSize);
    EXPECT_FLOAT_EQ(engine::ui::RectOf(grid).Size().x, 300);
    // Scaled to span its parent's width.
    EXPECT_FLOAT_EQ(grid.GetTransform().LocalScale().x, 2);
    // The cases share one parent, so the old grid goes before the next is made.
    world.Destroy(grid);
    world.RunFrame(1.0f / 60);
  }
}

// Five hats in 5 columns of cells 200 high without margins, no gloves: the
// hats at 0, the gloves' section untouched, the colours at -300.
class SectionLayout : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // Build calls this after the scene is built and before its first frame, so shop is already set
    // while no button exists yet. The same changes made after Build would come too late for the
    // layout under test.
    Build([this](data::GameManagerData& s) {
      s.listItem.resize(5);
      s.listGloves.clear();
      auto& hats = *shop->hatContainer->GetComponent<engine::ui::GridLayout>();
      hats.cellSize = {100, 200};
      hats.padding = {};
      // The fit counts its rows by numCol while the layout has its own columnCount, so both are
      // set to five to agree on a single row.
      shop->hatContainer->GetComponent<menu::UIGridAutoFit>()->numCol = 5;
      hats.columnCount = 5;
      // A position the layout would not arrive at by itself, so finding it unchanged shows that
      // the empty section was skipped.
      engine::ui::RectOf(shop->glovesContainer->GetTransform().Parent()->Object()).SetAnchoredPosition({0, -1234});
      // Drops the designer's starting offset, so the expected positions are plain sums from zero.
      shop->currentY = 0;
    });
  }
};

TEST_F(SectionLayout, FiveHatsNoGlovesPutTheColoursAtMinusThreeHundred) {
  EXPECT_FLOAT_EQ(SectionY(shop->hatContainer), 0);
  EXPECT_FLOAT_EQ(SectionY(shop->glovesContainer), -1234);  // an empty list keeps its place
  // One row of hats is 200 high and the gap after it 100, which gives -300. The empty gloves add
  // neither height nor gap; a gap for them would give -400.
  EXPECT_FLOAT_EQ(SectionY(shop->colorContainer), -300);
  EXPECT_EQ(Buttons(shop->hatContainer).size(), 5u);
  EXPECT_TRUE(Buttons(shop->glovesContainer).empty());
}

TEST_F(ShopFixture, TheContentIsTheSumOfTheSections) {
  float top = 0;  // the designer's start, room for the first heading
  // Read before the first frame lays out the sections, so top is the starting offset and not a
  // value the layout may leave behind in currentY.
  Build([&](data::GameManagerData&) { top = shop->currentY; });
  EXPECT_GT(top, 0);
  EXPECT_FLOAT_EQ(SectionY(shop->hatContainer), -top);
  // totalSize includes the grid's own margins, so the sums below need just the gaps added and hold
  // for a catalogue of another length.
  auto height = [](engine::GameObject* grid) {
    return grid->GetComponent<menu::UIGridAutoFit>()->totalSize;
  };
  const float hats = height(shop->hatContainer), gloves = height(shop->glovesContainer);
  const float colours = height(shop->colorContainer), skins = height(shop->skinContainer);
  const float tattoos = height(shop->TatooGrid());
  // A section starts below the heights of those before it plus 100 for each gap: one gap before
  // the gloves, two before the colours, three before the skins.
  EXPECT_FLOAT_EQ(SectionY(shop->glovesContainer), -(top + hats + 100));
  EXPECT_FLOAT_EQ(SectionY(shop->colorContainer), -(top + hats + gloves + 200));
  EXPECT_FLOAT_EQ(SectionY(shop->skinContainer), -(top + hats + gloves + colours + 300));
  // The tattoos follow the skins with no gap.
  EXPECT_FLOAT_EQ(SectionY(shop->TatooGrid()), -(top + hats + gloves + colours + skins + 300));
  // The tattoos end at the sum of all heights plus 300, so the 400 here leaves another 100 of
  // content below them.
  EXPECT_FLOAT_EQ(engine::ui::RectOf(*shop->masterContainer).Size().y,
                  top + hats + gloves + colours + skins + tattoos + 400);
  EXPECT_FLOAT_EQ(engine::ui::RectOf(*shop->tatooContainer).Size().y, tattoos);
  EXPECT_EQ(Buttons(shop->hatContainer).size(), store->listItem.size());
  EXPECT_EQ(Buttons(shop->colorContainer).size(), store->listColor.size());
  EXPECT_EQ(Buttons(shop->skinContainer).size(), store->listSkinShop.size());
  EXPECT_EQ(Buttons(shop->TatooGrid()).size(), store->listTatoo.size());
  EXPECT_GT(scroll->Range(), 1000);
  EXPECT_EQ(ButtonOf(shop->hatContainer, 3)->Name(), "Hat 3");
  EXPECT_EQ(Buttons(shop->colorContainer)[10]->Name(), "Color 10");
}

TEST_F(ShopFixture, MarksShowOwnedWornAndLocked) {
  // Set before the buttons are made, so the marks checked here are the ones they start with, with
  // no tap or refresh in between.
  Build([](data::GameManagerData& s) {
    s.SetListItemAva(3, "Hat");
    s.SetItemSelect(3, "Hat");
  });
  EXPECT_FALSE(Locked(ButtonOf(shop->hatContainer, 0)));
  EXPECT_FALSE(Worn(ButtonOf(shop->hatContainer, 0)));
  EXPECT_FALSE(Locked(ButtonOf(shop->hatContainer, 3)));
  EXPECT_TRUE(Worn(ButtonOf(shop->hatContainer, 3)));
  EXPECT_TRUE(Locked(ButtonOf(shop->hatContainer, 4)));
  EXPECT_TRUE(Worn(ButtonOf(shop->glovesContainer, 0)));
  const menu::ButtonBuy& hat = Buy(ButtonOf(shop->hatContainer, 4));
  EXPECT_EQ(hat.sprite->sprite, engine::Sprite::Get(store->listItem[4].sprite));
  EXPECT_EQ(engine::ui::RectOf(hat.sprite->Object()).Size(), store->listItem[4].sizeUI);
}

TEST_F(ShopFixture, AnOwnedItemGoesOnAndTheMarkMovesWithinItsSectionOnly) {
  // A tattoo is worn from the start so that a hat tap which cleared marks outside its own section
  // would be noticed.
  Build([](data::GameManagerData& s) {
    s.SetListItemAva(2, "Hat");
    s.SetListItemAva(5, "Tatoo");
    s.SetItemSelect(5, "Tatoo");
  });
  Press(ButtonOf(shop->hatContainer, 2));
  EXPECT_EQ(store->GetItemSelect("Hat"), 2);
  EXPECT_TRUE(Worn(ButtonOf(shop->hatContainer, 2)));
  EXPECT_FALSE(Worn(ButtonOf(shop->hatContainer, 0)));
  EXPECT_TRUE(look->hatPos->Enabled());
  EXPECT_EQ(look->hatPos->sprite, engine::Sprite::Get(store->listItem[2].sprite));
  EXPECT_TRUE(Worn(ButtonOf(shop->TatooGrid(), 5)));  // another section keeps its mark
  // The entry with id 0 takes the hat off.
  Press(ButtonOf(shop->hatContainer, 0));
  EXPECT_EQ(store->GetItemSelect("Hat"), 0);
  // Taking the hat off disables its renderer, so the test looks at that and not at the sprite.
  EXPECT_FALSE(look->hatPos->Enabled());
  EXPECT_TRUE(Worn(ButtonOf(shop->hatContainer, 0)));
  EXPECT_FALSE(Worn(ButtonOf(shop->hatContainer, 2)));
}

// What a tap on an item that is not owned does, by kind and price.
TEST_F(ShopFixture, ItemsNotOwnedAreOfferedOrRefusedByKindAndPrice) {
  // The two edited items are opposites: hat 6 has a coin price but no video price and is refused,
  // while gloves 2 have a video price but no coin price and are still offered.
  Build([](data::GameManagerData& s) {
    s.listItem[6].price = 1;
    s.listItem[6].priceVideo = data::kNotForSale;
    s.listGloves[2].price = data::kNotForSale;
    s.listGloves[2].priceVideo = 5;
  });
  struct Case {
    engine::GameObject* grid;
    int id;
    const char* said;  // null: the buy panel opens
  };
  const Case cases[] = {
      {shop->hatContainer, 6, "This item not sell"},
      {shop->hatContainer, 4, nullptr},
      {shop->glovesContainer, 2, nullptr},  // only priceVideo 9999 refuses
      {shop->TatooGrid(), 3, "Own a second skin to unlock the tattoos"},  // only skin 0 owned
      {shop->skinContainer, 1, "Please upgrade your body to unlock it"},
      {shop->skinContainer, 2, "Please upgrade your body to unlock it"},
      {shop->skinContainer, 3, "Please upgrade your body to unlock it"},
      {shop->skinContainer, 4, "This item not for sell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    messages->said.clear();
    // A closed panel is shrunk but stays active, so it is hidden by hand here; otherwise a panel
    // opened by one case would still count as open in the next.
    panel->Object().SetActive(false);
    Press(ButtonOf(c.grid, c.id));
    Step(30);
    if (c.said) {
      // Comparing the whole list also catches a second message, which a search for the text would
      // miss.
      EXPECT_EQ(messages->said, std::vector<std::string>{c.said});
      EXPECT_FALSE(panel->Object().ActiveSelf());
    } else {
      EXPECT_TRUE(messages->said.empty());
      EXPECT_TRUE(panel->Object().ActiveSelf());
      EXPECT_EQ(panel->tempItem.id, c.id);
      EXPECT_EQ(panel->tempItem.type, Buy(ButtonOf(c.grid, c.id)).item.type);
      // Nothing was bought or put on by opening it.
      EXPECT_FALSE(store->GetListItemAva(panel->tempItem.type).Contains(c.id));
    }
    EXPECT_EQ(store->GetItemSelect("Skin"), 0);
  }
  // With a second skin the tattoos are for sale like the rest.
  store->SetListItemAva(1, "Skin");
  messages->said.clear();
  // The same tattoo was refused in the loop. The last case left the panel hidden, so finding it
  // active below means this tap opened it.
  Press(ButtonOf(shop->TatooGrid(), 3));
  Step(30);
  EXPECT_TRUE(messages->said.empty());
  EXPECT_TRUE(panel->Object().ActiveSelf());
  EXPECT_EQ(panel->tempItem.id, 3);
  EXPECT_EQ(panel->tempItem.type, "Tatoo");
  // An owned skin goes on.
  store->SetListItemAva(4, "Skin");
  // This skin was refused as not for sale a moment ago; once it is owned, the tap puts it on
  // without regard to its price.
  Press(ButtonOf(shop->skinContainer, 4));
  EXPECT_EQ(store->GetItemSelect("Skin"), 4);
  EXPECT_EQ(look->body->sprite, engine::Sprite::Get(store->listSkin[4].body));
  EXPECT_TRUE(Worn(ButtonOf(shop->skinContainer, 4)));
}

TEST_F(ShopFixture, TattoosStayCoveredUntilASecondSkinIsOwned) {
  Build();
  // The cover is found by its place among the container's children, so reordering them in the
  // builder breaks this test.
  engine::GameObject* cover = &shop->tatooContainer->GetTransform().Children()[2]->Object();
  EXPECT_TRUE(cover->ActiveSelf());  // only skin 0 owned
  store->SetGold(data::CoinKind::Coins, 1000, true);
  store->SetStatusLevel("Body");  // skin 1 owned and worn
  // The level was raised on the store directly, so the shop is asked to look at the owned skins
  // again.
  shop->RefreshTatoo();
  EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(ShopFixture, AColourGoesOnOnlyWhenItsVideoPaysOut) {
  Build();
  // Colour buttons are taken by position, not through ButtonOf, which reads a ButtonBuy component.
  // Child 0 is the swatch and child 1 the worn mark.
  const auto colours = Buttons(shop->colorContainer);
  // Gathers the positions of all marked colours, so comparing with a one-element list proves both
  // that the right one is marked and that no other is.
  auto marked = [&] {
    std::vector<int> on;
    for (std::size_t i = 0; i < colours.size(); ++i)
      if (colours[i]->GetTransform().Children()[1]->Object().ActiveSelf()) on.push_back(static_cast<int>(i));
    return on;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  EXPECT_EQ(colours[3]->GetTransform().Children()[0]->Object().GetComponent<engine::ui::Image>()->color,
            store->listColor[3].myColor);
  // The tap just remembers the colour in tempColor and makes the offer; the profile, the mark and
  // the boxer stay as they were until the payout.
  Press(colours[3]);
  EXPECT_EQ(overlay->giftRecived, 4);  // the offer of a video for this colour
  EXPECT_EQ(shop->tempColor, 3);
  // Closed without watching: nothing changes.
  Step(30);
  overlay->BottomShowOff();
  Step(30);
  EXPECT_EQ(store->GetItemSelect("Color"), 0);
  EXPECT_EQ(marked(), std::vector<int>{0});
  EXPECT_EQ(look->body->color, store->listColor[0].myColor);
  // Offered again and watched to the end.
  Press(colours[3]);
  Step(30);
  // The payout is called by hand below, so the test first makes sure that the second tap brought
  // the offer back after it was closed.
  ASSERT_EQ(overlay->giftRecived, 4);
  overlay->AdsGift();
  EXPECT_EQ(store->GetItemSelect("Color"), 3);
  EXPECT_EQ(marked(), std::vector<int>{3});
  EXPECT_EQ(look->body->color, store->listColor[3].myColor);
}

}  // namespace
