#include "scenes/shop_widgets.h"

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/widget_kit.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/panel_buy.h"

namespace scenes {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectOf;

// An invisible surface that catches presses (drags between the buttons).
Image& PressCatcher(GameObject& o) {
  auto& image = o.AddComponent<Image>();
  image.color = {1, 1, 1, 0};
  return image;
}

// An item button: a card with the item's picture, the lock mark while it is
// not owned and the worn mark while it is the kind's selection.
const engine::Template& ShopItemButton() {
  static const engine::Template t("ShopItem", [](GameObject& root) {
    engine::World& w = root.GetWorld();
    RectOf(root).SetSizeDelta(kShopItemCell);
    PressCatcher(root);
    auto& button = root.AddComponent<engine::ui::Button>();
    Image& card = kit::Picture(w, "Card", &root.GetTransform(), "ui/shop_cell", {0.5f, 0.5f}, {0, 0}, {150, 150});
    button.SetTargetGraphic(&card);
    kit::AddClick(button);
    auto& buy = root.AddComponent<menu::ButtonBuy>();
    buy.sprite = &kit::Picture(w, "Picture", &card.GetTransform(), nullptr, {0.5f, 0.5f}, {0, 0}, {110, 110});
    buy.sprite->preserveAspect = true;
    buy.lockUI = &kit::Picture(w, "Lock", &card.GetTransform(), "ui/lock", {1, 1}, {-20, -22}, {46, 54}).Object();
    buy.equip = &kit::Picture(w, "Worn", &card.GetTransform(), "ui/check", {1, 0}, {-22, 22}, {50, 50}).Object();
    buy.lockUI->SetActive(false);
    buy.equip->SetActive(false);
  });
  return t;
}

// A colour button: child 0 the swatch (tinted with the colour), child 1 the
// selected ring.
const engine::Template& ShopColorButton() {
  static const engine::Template t("ShopColor", [](GameObject& root) {
    engine::World& w = root.GetWorld();
    RectOf(root).SetSizeDelta(kShopColorCell);
    PressCatcher(root);
    auto& button = root.AddComponent<engine::ui::Button>();
    Image& swatch = kit::Picture(w, "Swatch", &root.GetTransform(), "ui/swatch", {0.5f, 0.5f}, {0, 0}, {100, 100});
    button.SetTargetGraphic(&swatch);
    kit::AddClick(button);
    kit::Picture(w, "Selected", &root.GetTransform(), "ui/swatch_selected", {0.5f, 0.5f}, {0, 0}, {120, 120})
        .Object()
        .SetActive(false);
  });
  return t;
}

// The buy panel: picture, name, the two prices on their buttons and a close
// button; hidden until the shop opens it.
menu::PanelBuy& BuildBuyPanel(engine::World& w, engine::Transform& canvas, engine::ui::Button*& close) {
  // Title band, a picture box of 260 x 240 (the largest sizeUIonPanel) and
  // the price buttons, one above the other with room between.
  GameObject& panel = engine::ui::CreateElement(w, "PanelBuy", &canvas, {0.5f, 0.5f}, {0, 0}, {600, 580});
  panel.AddComponent<Image>(engine::Sprite::Get("ui/panel_small"));
  auto& buy = panel.AddComponent<menu::PanelBuy>();
  buy.textTitle = &kit::Text(w, "Title", &panel.GetTransform(), "", 40, {0.5f, 1}, {0, -64}, {440, 60}, kit::kInk);
  buy.textTitle->SetBold(true);
  buy.sprite = &kit::Picture(w, "Picture", &panel.GetTransform(), nullptr, {0.5f, 0.5f}, {0, 20}, {260, 240});
  buy.sprite->preserveAspect = true;
  auto price = [&](const char* name, const char* sprite, const char* icon, float x, engine::ui::Label*& text) {
    auto& button = kit::LabelledButton(w, name, &panel.GetTransform(), sprite, "", {0.5f, 0}, {x, 80}, {240, 96});
    // The caption becomes the price, beside the coin it is paid in.
    text = button.Object().GetTransform().Children()[0]->Object().GetComponent<engine::ui::Label>();
    auto& label = RectOf(text->Object());
    label.SetAnchoredPosition({28, 4});
    label.SetSize({150, 96});
    kit::Picture(w, "Coin", &button.GetTransform(), icon, {0, 0.5f}, {52, 4}, {60, 60});
    return &button;
  };
  buy.buyNormal = price("BuyCoins", "ui/button_green_small", "ui/icons/coin", -128, buy.textNormal);
  buy.buyVideo = price("BuyVideo", "ui/button_purple_small", "ui/icons/video_coin", 128, buy.textVideo);
  close = &kit::IconButton(w, "ClosePanelBuy", &panel.GetTransform(), "ui/button_round_red", "ui/icons/close",
                           {1, 1}, {-36, -36}, 88);
  panel.SetActive(false);
  return buy;
}

}  // namespace scenes
