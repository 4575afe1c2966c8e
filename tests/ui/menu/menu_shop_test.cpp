// The shop as the "Menu" scene mounts it: the shop's parts are wired to the
// menu's character, balances and overlay; a buy shows the new balances; a
// colour video pays out through the overlay; a "Body" upgrade refreshes the
// skin marks and uncovers the tattoos; the scroll area clips to the panel.
#include <gtest/gtest.h>

#include "core/boxer/play_item.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/links.h"
#include "engine/physics/physics_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/menu/menu_fixture.h"
#include "scenes/scenes.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/game_master_ui.h"
#include "ui/common/gm_animation.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/item_select_manager.h"
#include "ui/menu/panel_buy.h"

namespace {

using engine::GameObject;
using menu::ItemSelectManager;

class MenuShopTest : public menu_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    store = data::GameManagerData::Instance();
    store->SetGold(data::CoinKind::Coins, 500, true);
    Frames(1);
    CatchMessages();
    shop = ItemSelectManager::Instance();
    gmui = menu::GMUI_Menu::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(gmui, nullptr);
    // The buttons were made as the menu started, before the shop is shown.
    ASSERT_EQ(shop->hatContainer->GetTransform().Children().size(), store->listItem.size());
    // Open the sheet and its shop tab, as a player does.
    ASSERT_TRUE(gmui->btnStatusTemp->Press());
    Frames(60);
    ASSERT_TRUE(gmui->btnShop->Press());
    Frames(60);
    ASSERT_TRUE(gmui->panShop->ActiveInHierarchy());
  }
  GameObject* Find(const char* name) { return world->Find(name); }
  bool Press(const char* name) {
    GameObject* o = Find(name);
    auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->Press();
  }

  ItemSelectManager* shop = nullptr;
  menu::GMUI_Menu* gmui = nullptr;
};

TEST_F(MenuShopTest, TheShopIsWiredIntoTheMenu) {
  EXPECT_EQ(shop->playItem, gmui->characterLook);
  for (GameObject* part : {shop->masterContainer, shop->hatContainer, shop->glovesContainer, shop->colorContainer,
                           shop->skinContainer, shop->tatooContainer, shop->panelBuy})
    ASSERT_NE(part, nullptr);
  ASSERT_NE(shop->btnClosePanelBuy, nullptr);
  EXPECT_EQ(shop->hatContainer->GetTransform().Children().size(), store->listItem.size());
  GameObject* scroll = Find("ShopScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_NE(scroll->GetComponent<engine::ui::ScrollView>(), nullptr);
  EXPECT_NE(scroll->GetComponent<engine::ui::RectClip>(), nullptr);
  // The scroll area is the shop panel's content area.
  EXPECT_EQ(scroll->GetTransform().Parent()->Object().Name(), "ShopArea");
  EXPECT_EQ(shop->panelBuy->GetComponent<menu::PanelBuy>()->refreshGold != nullptr, true);
}

TEST_F(MenuShopTest, ABuyShowsTheNewBalanceInTheMenu) {
  ASSERT_TRUE(Press("Hat 4"));
  Frames(40);
  ASSERT_TRUE(Press("BuyCoins"));
  Frames(5);
  EXPECT_TRUE(store->GetListItemAva("Hat").Contains(4));
  EXPECT_EQ(gmui->textGold->Text(), std::to_string(500 - store->listItem[4].price));
}

// The buy panel is a modal: the promotion banner waits hidden under it and
// comes back when it closes, while the balances stay drawn over its blur.
TEST_F(MenuShopTest, TheBannerWaitsUnderTheBuyPanelAndTheBalancesStayInFront) {
  hud::GameMasterUI* overlay = hud::GameMasterUI::Instance();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->bannerVESK, nullptr);
  ASSERT_TRUE(overlay->bannerVESK->ActiveInHierarchy());  // shown with the sheet, online
  ASSERT_TRUE(Press("Hat 4"));
  Frames(40);
  ASSERT_TRUE(shop->panelBuy->ActiveInHierarchy());
  EXPECT_FALSE(overlay->bannerVESK->ActiveInHierarchy()) << "the banner over the buy panel";
  // The balances lie after the blur, in the same layer: drawn over it.
  GameObject* blur = hud::GM_Animation::Instance()->blur;
  GameObject* balances = &gmui->textGold->GetTransform().Parent()->Parent()->Object();  // value, plate, layer
  ASSERT_EQ(blur->GetTransform().Parent(), balances->GetTransform().Parent());
  EXPECT_LT(blur->GetTransform().SiblingIndex(), shop->panelBuy->GetTransform().SiblingIndex());
  EXPECT_LT(shop->panelBuy->GetTransform().SiblingIndex(), balances->GetTransform().SiblingIndex());
  ASSERT_TRUE(shop->btnClosePanelBuy->Press());
  Frames(30);
  EXPECT_TRUE(overlay->bannerVESK->ActiveInHierarchy()) << "the banner is back with the panel closed";
  // A dialog's dim lies over the banner too.
  EXPECT_LT(overlay->bannerVESK->GetTransform().SiblingIndex(), overlay->panFade->GetTransform().SiblingIndex());
}

// Escape (and a phone's Back) close the newest panel first, then the sheet;
// with nothing open they change nothing.
TEST_F(MenuShopTest, EscapeClosesTheBuyPanelThenTheSheetThenDoesNothing) {
  auto escape = [this](engine::input::Key key) {
    engine::input::InjectKey(key);
    Frames(45);
  };
  hud::GM_Animation* panels = hud::GM_Animation::Instance();
  ASSERT_TRUE(Press("Hat 4"));
  Frames(40);
  ASSERT_EQ(panels->TopPanel(), shop->panelBuy);
  escape(engine::input::Key::Escape);
  EXPECT_EQ(panels->TopPanel(), nullptr);
  EXPECT_NEAR(shop->panelBuy->GetTransform().LocalScale().x, 0, 1e-3f);  // shrunk away
  EXPECT_TRUE(gmui->panStatusOpen) << "the sheet stays under the closed buy panel";
  escape(engine::input::Key::Back);
  EXPECT_FALSE(gmui->panStatusOpen);
  Frames(30);
  // Nothing open: the menu stays as it is.
  const auto before = engine::ui::RectOf(*gmui->panInfo).AnchoredPosition();
  escape(engine::input::Key::Escape);
  EXPECT_FALSE(gmui->panStatusOpen);
  EXPECT_EQ(engine::ui::RectOf(*gmui->panInfo).AnchoredPosition().y, before.y);
  EXPECT_EQ(world->ActiveSceneName(), "Menu");
  // The gift panel closes the same way.
  ASSERT_TRUE(gmui->btnGift->Press());
  Frames(50);
  ASSERT_EQ(panels->TopPanel(), gmui->panGift);
  escape(engine::input::Key::Escape);
  EXPECT_FALSE(gmui->panGift->ActiveSelf());
}

TEST_F(MenuShopTest, AColourVideoPaysOutThroughTheOverlay) {
  ASSERT_TRUE(Press("Color 7"));
  hud::GameMasterUI* overlay = hud::GameMasterUI::Instance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->giftRecived, 4);
  Frames(20);
  overlay->AdsGift();  // the rewarded video was watched to its end
  EXPECT_EQ(store->GetItemSelect("Color"), 7);
  EXPECT_EQ(gmui->characterLook->body->color, store->listColor[7].myColor);
}

TEST_F(MenuShopTest, ABodyUpgradeRefreshesTheSkinMarksAndUncoversTheTattoos) {
  GameObject* cover = &shop->tatooContainer->GetTransform().Child(2).Object();
  GameObject* skin1 = Find("Skin 1");
  ASSERT_NE(skin1, nullptr);
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_TRUE(skin1->GetComponent<menu::ButtonBuy>()->lockUI->ActiveSelf());
  ASSERT_TRUE(gmui->btnStatus->Press());
  Frames(60);
  ASSERT_TRUE(gmui->btnStatusBody->Press());
  Frames(2);
  ASSERT_EQ(store->GetStatusLevel("Body"), 1);
  EXPECT_FALSE(cover->ActiveSelf());
  EXPECT_FALSE(skin1->GetComponent<menu::ButtonBuy>()->lockUI->ActiveSelf());
  EXPECT_TRUE(skin1->GetComponent<menu::ButtonBuy>()->equip->ActiveSelf());
  EXPECT_EQ(gmui->characterLook->body->sprite, engine::Sprite::Get(store->listSkin[1].body));
}

}  // namespace
