// The dressing room as the game builds it, entered from the menu's LOOKS
// button: owned items go on and are stored, locked ones are tried on (the
// boxer wears them, the save does not change) and bought through the shop's
// buy panel (coins down once, owned, worn); what was stored is what the
// menu's boxer and the room show next time; the tattoos are refused as the
// shop refuses them; colours go on through a watched video; BACK, Escape and
// the phone's Back key lead back to the menu; the layout holds on every
// portrait shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/boxer/play_item.h"
#include "data/save_reader.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/dressing_room.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/menu_fixture.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/stage_fit.h"

namespace {

using engine::GameObject;
using menu::DressingRoom;

class DressingRoomTest : public menu_test::SceneFixture {
 protected:
  // The menu with a profile `prepare` saves, then LOOKS.
  void Enter(const std::function<void(data::GameManagerData&)>& prepare = {}) {
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    if (prepare) prepare(*data::GameManagerData::Instance());
    Frames(1);
    LooksFromTheMenu();
  }
  void LooksFromTheMenu() {
    menu::GMUI_Menu* gmui = menu::GMUI_Menu::Instance();
    ASSERT_NE(gmui, nullptr);
    ASSERT_TRUE(gmui->btnCharacters->Press());
    Frames(2);
    ASSERT_EQ(world->ActiveSceneName(), "Menu_Characters");
    store = data::GameManagerData::Instance();
    sound = audio::GMAudio::Instance();
    ASSERT_NE(sound, nullptr);
    GameObject* canvas = world->Find("Canvas");
    room = canvas ? canvas->GetComponent<DressingRoom>() : nullptr;
    ASSERT_NE(room, nullptr);
    CatchMessages();
  }
  bool Press(const std::string& name) {
    GameObject* o = world->Find(name);
    auto* b = o && o->ActiveInHierarchy() ? o->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->Press();
  }
  menu::ButtonBuy* Buy(const std::string& name) {
    GameObject* o = world->Find(name);
    return o ? o->GetComponent<menu::ButtonBuy>() : nullptr;
  }
  // The profile as the save file holds it.
  data::MyData Saved() const {
    const auto bytes = engine::files::ReadAll(store->FilePath());
    EXPECT_TRUE(bytes.has_value());
    std::string error;
    const auto profile = data::DecodeProfile(bytes ? *bytes : std::vector<std::uint8_t>{}, &error);
    EXPECT_TRUE(profile.has_value()) << error;
    return profile ? profile->MyData : data::MyData{};
  }
  const engine::Sprite* HatOn(const core::PlayItem& look) const {
    return look.hatPos && look.hatPos->Enabled() ? look.hatPos->sprite : nullptr;
  }
  const engine::Sprite* HatPicture(int id) const { return engine::Sprite::Get(store->listItem[id].sprite); }

  DressingRoom* room = nullptr;
};

TEST_F(DressingRoomTest, TheRoomIsWiredToItsPagesTheBuyPanelAndTheBoxer) {
  Enter();
  ASSERT_NE(room->character, nullptr);
  EXPECT_EQ(room->character->Object().Name(), "MenuCharacter");
  ASSERT_NE(room->panelBuy, nullptr);
  EXPECT_TRUE(room->panelBuy->bought != nullptr);
  EXPECT_TRUE(room->panelBuy->refreshGold != nullptr);
  const std::size_t counts[] = {store->listItem.size(), store->listGloves.size(), store->listSkinShop.size(),
                                store->listColor.size(), store->listTatoo.size()};
  for (std::size_t i = 0; i < DressingRoom::kPages; ++i) {
    SCOPED_TRACE(room->pages[i].kind);
    ASSERT_NE(room->pages[i].grid, nullptr);
    EXPECT_EQ(room->pages[i].grid->GetTransform().Children().size(), counts[i]);
    EXPECT_EQ(room->pages[i].page->ActiveSelf(), i == DressingRoom::kHats);
    ASSERT_TRUE(Press("Tab" + room->pages[i].kind));
    EXPECT_EQ(room->OpenPageIndex(), i);
    EXPECT_TRUE(room->pages[i].page->ActiveSelf());
  }
  EXPECT_TRUE(Playing("ButtonSound1"));  // taps sound as on every screen
}

TEST_F(DressingRoomTest, OwnedFirstTheRestAfterItLocked) {
  Enter([](data::GameManagerData& s) {
    s.SetListItemAva(7, "Hat");
    s.SetListItemAva(11, "Hat");
  });
  const auto& buttons = room->pages[DressingRoom::kHats].grid->GetTransform().Children();
  std::vector<std::string> first;
  for (std::size_t i = 0; i < 4; ++i) first.push_back(buttons[i]->Object().Name());
  EXPECT_EQ(first, (std::vector<std::string>{"Hat 0", "Hat 7", "Hat 11", "Hat 1"}));
  EXPECT_FALSE(Buy("Hat 7")->lockUI->ActiveSelf());
  EXPECT_TRUE(Buy("Hat 1")->lockUI->ActiveSelf());
}

// The whole road: wear an owned hat, try on a locked one, buy it, try on
// another and leave, come back.
TEST_F(DressingRoomTest, WearTryOnBuyLeaveAndComeBack) {
  Enter([](data::GameManagerData& s) {
    s.SetGold(data::CoinKind::Coins, 500, true);
    s.SetListItemAva(2, "Hat");
  });
  const int price = store->listItem[4].price;

  ASSERT_TRUE(Press("Hat 2"));  // owned: on at once, stored
  EXPECT_EQ(store->GetItemSelect("Hat"), 2);
  EXPECT_EQ(Saved().selectHat, 2);
  EXPECT_EQ(HatOn(*room->character), HatPicture(2));
  EXPECT_TRUE(Buy("Hat 2")->equip->ActiveSelf());
  EXPECT_FALSE(room->TryingOn());

  ASSERT_TRUE(Press("Hat 4"));  // locked: tried on, nothing stored
  EXPECT_EQ(Saved().selectHat, 2);
  EXPECT_EQ(store->GetItemSelect("Hat"), 2);
  EXPECT_EQ(HatOn(*room->character), HatPicture(4));
  EXPECT_TRUE(room->TryingOn());
  EXPECT_TRUE(room->tryOnTag->ActiveSelf());
  EXPECT_EQ(room->tryOnName->Text(), store->listItem[4].name);
  EXPECT_EQ(room->card.name->Text(), store->listItem[4].name);
  EXPECT_TRUE(room->card.prices->ActiveSelf());
  EXPECT_EQ(room->card.price->Text(), std::to_string(price));
  EXPECT_EQ(room->card.priceVideo->Text(), std::to_string(store->listItem[4].priceVideo));
  EXPECT_TRUE(room->tryOnMark->ActiveInHierarchy());
  EXPECT_EQ(room->tryOnMark->GetTransform().Parent()->Object().Name(), "Hat 4");

  ASSERT_TRUE(Press("btnBuyLook"));  // into the shop's buy panel
  Frames(40);
  ASSERT_TRUE(room->panelBuy->IsOpen());
  EXPECT_EQ(room->panelBuy->tempItem.id, 4);
  ASSERT_TRUE(Press("BuyCoins"));
  Frames(2);
  Press("BuyCoins");  // a second press while it shuts costs nothing
  Frames(40);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 500 - price);
  EXPECT_TRUE(store->GetListItemAva("Hat").Contains(4));
  EXPECT_EQ(store->GetItemSelect("Hat"), 4);  // bought here: worn
  EXPECT_EQ(Saved().selectHat, 4);
  EXPECT_EQ(Saved().gold, 500 - price);
  EXPECT_FALSE(room->TryingOn());
  EXPECT_FALSE(room->tryOnTag->ActiveSelf());
  EXPECT_EQ(HatOn(*room->character), HatPicture(4));
  EXPECT_EQ(room->textGold->Text(), std::to_string(500 - price));
  EXPECT_FALSE(Buy("Hat 4")->lockUI->ActiveSelf());
  EXPECT_TRUE(Buy("Hat 4")->equip->ActiveSelf());
  EXPECT_FALSE(Buy("Hat 2")->equip->ActiveSelf());
  // Now among the owned ones, before every locked hat.
  EXPECT_LT(world->Find("Hat 4")->GetTransform().SiblingIndex(), world->Find("Hat 1")->GetTransform().SiblingIndex());

  ASSERT_TRUE(Press("Hat 6"));  // tried on, then left without buying
  EXPECT_EQ(HatOn(*room->character), HatPicture(6));
  ASSERT_TRUE(Press("btnBack"));
  Frames(2);
  ASSERT_EQ(world->ActiveSceneName(), "Menu");
  store = data::GameManagerData::Instance();  // the menu's own, read from the file
  menu::GMUI_Menu* gmui = menu::GMUI_Menu::Instance();
  ASSERT_NE(gmui, nullptr);
  EXPECT_EQ(HatOn(*gmui->characterLook), HatPicture(4));
  EXPECT_EQ(Saved().selectHat, 4);

  LooksFromTheMenu();
  EXPECT_EQ(HatOn(*room->character), HatPicture(4));
  EXPECT_TRUE(Buy("Hat 4")->equip->ActiveSelf());
  EXPECT_EQ(room->card.name->Text(), store->listItem[4].name);
  EXPECT_EQ(room->card.state->Text(), "Worn");
}

// A buy here is one player action: the price, the item and putting it on
// reach the save in one write, so a kill leaves the file before the buy or
// after it, never charged without the item or owned but not worn.
TEST_F(DressingRoomTest, ABuyAndPuttingItOnAreOneWriteOfTheSave) {
  Enter([](data::GameManagerData& s) { s.SetGold(data::CoinKind::Coins, 500, true); });
  ASSERT_TRUE(Press("Hat 4"));
  ASSERT_TRUE(Press("btnBuyLook"));
  Frames(40);
  ASSERT_TRUE(room->panelBuy->IsOpen());
  int writes = 0;
  const std::filesystem::path save = store->FilePath();
  engine::files::SetFaultHook([&](engine::files::FileOp op, const std::filesystem::path& path) {
    if (op == engine::files::FileOp::Rename && path == save) ++writes;
    return 0;
  });
  ASSERT_TRUE(Press("BuyCoins"));
  Frames(40);
  engine::files::SetFaultHook({});
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(Saved().listHatAva.Contains(4));
  EXPECT_EQ(Saved().selectHat, 4);
  EXPECT_EQ(Saved().gold, 500 - store->listItem[4].price);
}

TEST_F(DressingRoomTest, ATattooIsRefusedOnTheFirstSkinWithTheShopsMessage) {
  Enter([](data::GameManagerData& s) { s.SetGold(data::CoinKind::Coins, 5000, true); });
  ASSERT_TRUE(Press("TabTatoo"));
  EXPECT_EQ(room->card.state->Text(), "Own a second skin to unlock the tattoos");
  ASSERT_TRUE(Press("Tatoo 2"));
  EXPECT_EQ(messages, std::vector<std::string>{"Own a second skin to unlock the tattoos"});
  EXPECT_FALSE(room->TryingOn());
  EXPECT_FALSE(room->character->tatooPos->Enabled());
  EXPECT_EQ(Saved().selectTatoo, 0);
  EXPECT_FALSE(room->panelBuy->IsOpen());
}

TEST_F(DressingRoomTest, ItemsThatAreNotSoldAreTriedOnWithHowTheyAreEarned) {
  Enter();
  struct Case {
    std::size_t page;
    const char* button;
    const char* earned;
  };
  const Case cases[] = {
      {DressingRoom::kHats, "Hat 13", "The prize of day 8 of the daily reward"},
      {DressingRoom::kSkins, "Skin 2", "Unlocked by the BODY upgrade, level 2"},
      {DressingRoom::kSkins, "Skin 4", "The prize of day 8 of the daily reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Press("Tab" + room->pages[c.page].kind));
    ASSERT_TRUE(Press(c.button));
    EXPECT_TRUE(room->TryingOn());
    EXPECT_EQ(room->card.state->Text(), c.earned);
    EXPECT_FALSE(room->card.buy->Object().ActiveSelf());
    EXPECT_TRUE(messages.empty());
  }
  // One try-on at a time: the last one is on him; the save still holds the first skin.
  EXPECT_EQ(room->character->body->sprite, engine::Sprite::Get(store->listSkin[4].body));
  EXPECT_EQ(Saved().selectSkin, 0);
  EXPECT_EQ(Saved().selectHat, 0);
}

TEST_F(DressingRoomTest, AColourIsTriedOnAndGoesOnWhenItsVideoPaysOut) {
  Enter();
  ASSERT_TRUE(Press("TabColor"));
  ASSERT_TRUE(Press("Color 3"));
  EXPECT_EQ(room->character->body->color, store->listColor[3].myColor);
  EXPECT_EQ(Saved().selectColor, 0);
  ASSERT_TRUE(Press("btnWatchColour"));
  hud::GameMasterUI* overlay = hud::GameMasterUI::Instance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->giftRecived, 4);
  Frames(20);
  overlay->AdsGift();  // the video was watched to its end
  EXPECT_EQ(store->GetItemSelect("Color"), 3);
  EXPECT_EQ(Saved().selectColor, 3);
  EXPECT_FALSE(room->TryingOn());
  EXPECT_TRUE(world->Find("Color 3")->GetTransform().Child(1).Object().ActiveSelf());
  EXPECT_FALSE(world->Find("Color 0")->GetTransform().Child(1).Object().ActiveSelf());
}

// Every way back leads to the menu; an open buy panel is shut first.
TEST_F(DressingRoomTest, BackEscapeAndThePhonesBackKeyLeadToTheMenu) {
  enum class Way { Button, Escape, Back };
  for (Way way : {Way::Button, Way::Escape, Way::Back}) {
    SCOPED_TRACE(static_cast<int>(way));
    Enter();
    ASSERT_TRUE(Press("Hat 4"));
    ASSERT_TRUE(Press("btnBuyLook"));
    Frames(40);
    ASSERT_TRUE(room->panelBuy->IsOpen());
    auto back = [&] {
      if (way == Way::Button) {
        ASSERT_TRUE(Press("btnBack"));
      } else {
        engine::input::InjectKey(way == Way::Escape ? engine::input::Key::Escape : engine::input::Key::Back);
      }
      Frames(2);
    };
    back();
    EXPECT_FALSE(room->panelBuy->IsOpen());
    ASSERT_EQ(world->ActiveSceneName(), "Menu_Characters");
    Frames(30);
    back();
    ASSERT_EQ(world->ActiveSceneName(), "Menu");
    EXPECT_EQ(core::GMCORE::Instance()->currentStatus, core::GMCORE::GameStatus::BeforeGameStart);
    ASSERT_NE(menu::GMUI_Menu::Instance(), nullptr);
    EXPECT_EQ(HatOn(*menu::GMUI_Menu::Instance()->characterLook), nullptr);  // the try-on stayed behind
  }
}

// A dialog over the room is closed by Escape before the room is left.
TEST_F(DressingRoomTest, EscapeClosesADialogOverTheRoomBeforeLeavingIt) {
  Enter();
  hud::GameMasterUI* overlay = hud::GameMasterUI::Instance();
  ASSERT_NE(overlay, nullptr);
  overlay->DialogShow("A word from the overlay");
  Frames(40);
  ASSERT_NE(overlay->typeShow, 0);
  engine::input::InjectKey(engine::input::Key::Escape);
  Frames(2);
  EXPECT_EQ(world->ActiveSceneName(), "Menu_Characters") << "the press was the dialog's";
  Frames(40);
  EXPECT_EQ(overlay->typeShow, 0);
  engine::input::InjectKey(engine::input::Key::Escape);
  Frames(2);
  EXPECT_EQ(world->ActiveSceneName(), "Menu");
}

// Every portrait shape: the boxer stands on the stage's floor with his head
// inside it, every label of the room lies on the screen and its text fits
// its box, and the page shows two whole rows of buttons.
TEST_F(DressingRoomTest, TheLayoutHoldsOnEveryPortraitShape) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{
           {720, 1280}, {1080, 2340}, {1080, 2520}, {1536, 2048}, {768, 1024}, {360, 640}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::screen::SetSize(width, height);
    ASSERT_TRUE(world->LoadSceneNow("Menu_Characters"));
    Frames(2);
    GameObject* canvas = world->Find("Canvas");
    room = canvas->GetComponent<DressingRoom>();
    CatchMessages();
    const engine::Camera* camera = engine::Camera::Main();
    auto* fit = world->Find("Stage")->GetComponent<menu::StageFit>();
    ASSERT_NE(fit, nullptr);
    const engine::ui::Rect stage = fit->stage->ScreenRect();
    const engine::Vec3 feet = camera->WorldToScreenPoint(room->character->GetTransform().Position());
    EXPECT_NEAR(feet.y, stage.y + stage.height, 2.0f);
    EXPECT_NEAR(feet.x, stage.x + stage.width * 0.5f, 2.0f);
    const float tall = fit->figureSize.y * fit->Scale() * camera->PixelsPerUnit();
    EXPECT_LE(tall, stage.height + 1);
    EXPECT_GT(tall, stage.height * 0.6f);  // he takes the room there is, not a corner of it
    const engine::ui::Rect wardrobe = engine::ui::RectOf(*world->Find("Wardrobe")).ScreenRect();
    EXPECT_LE(stage.y + stage.height, wardrobe.y + 1);
    for (std::size_t i = 0; i < DressingRoom::kPages; ++i) {
      ASSERT_TRUE(Press("Tab" + room->pages[i].kind));
      Frames(1);
      // Every button tried on in turn, so that the card and the tag show
      // every name, price and line; the whole room is swept after the last.
      const auto& buttons = room->pages[i].grid->GetTransform().Children();
      for (std::size_t b = 0; b < buttons.size(); ++b) {
        ASSERT_TRUE(buttons[b]->Object().GetComponent<engine::ui::Button>()->Press());
        if (!messages.empty()) {  // a refusal: the dialog answers, nothing tried on
          messages.clear();
          continue;
        }
        const bool last = b + 1 == buttons.size();
        std::vector<GameObject*> all{canvas};
        for (std::size_t k = 0; k < all.size(); ++k)
          for (engine::Transform* child : all[k]->GetTransform().Children()) all.push_back(&child->Object());
        for (GameObject* o : all) {
          auto* label = o->GetComponent<engine::ui::Label>();
          if (!label || !o->ActiveInHierarchy() || label->Text().empty()) continue;
          if (!last && label != room->tryOnName && label != room->card.name && label != room->card.state &&
              label != room->card.price && label != room->card.priceVideo)
            continue;
          SCOPED_TRACE(o->Name() + " \"" + label->Text() + "\"");
          const engine::ui::Rect r = engine::ui::RectOf(*o).ScreenRect();
          EXPECT_GE(r.x, -1);
          EXPECT_GE(r.y, -1);
          EXPECT_LE(r.x + r.width, static_cast<float>(width) + 1);
          EXPECT_LE(r.y + r.height, static_cast<float>(height) + 1);
          if (label->Wrap())
            EXPECT_LE(label->PreferredHeight(), engine::ui::RectOf(*o).Size().y + 1);
          else
            EXPECT_LE(label->PreferredWidth(), engine::ui::RectOf(*o).Size().x + 1);
        }
      }
      const engine::ui::Rect view = engine::ui::RectOf(*room->pages[i].page).ScreenRect();
      const engine::ui::Rect cell = engine::ui::RectOf(buttons.front()->Object()).ScreenRect();
      EXPECT_GE(view.height + 1, cell.height * 2);
    }
  }
}

}  // namespace
