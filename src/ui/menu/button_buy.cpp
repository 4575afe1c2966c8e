/*
 * Brings one shop button in line with the saved profile: picture and size from the catalogue item,
 * then the lock and worn marks from ownership and selection.
 */
#include "ui/menu/button_buy.h"

#include "data/game_manager_data.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace menu {

void ButtonBuy::Active() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  const bool owned = store->GetListItemAva(item.type).Contains(item.id);
  if (sprite) {
    // The second test retries a lookup that gave null for a named picture; an item with no picture
    // name never triggers a lookup.
    if (pictureId_ != item.sprite || (!picture_ && !item.sprite.empty())) {
      pictureId_ = item.sprite;
      picture_ = item.sprite.empty() ? nullptr : engine::Sprite::Get(item.sprite);
    }
    sprite->sprite = picture_;
    auto& rect = engine::ui::RectOf(sprite->Object());
    if (rect.Size() != item.sizeUI) rect.SetSize(item.sizeUI);
  }
  if (!owned) {
    if (lockUI) lockUI->SetActive(true);
    // Returns before the selection is read, so only an owned item can change the worn mark.
    return;
  }
  if (lockUI) lockUI->SetActive(false);
  if (equip) equip->SetActive(item.id == store->GetItemSelect(item.type));
}

}  // namespace menu
