#include "ui/menu/ui_verticle_scale.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace menu {

void UIVerticleScale::Active() {
  const float w = engine::ui::RectOf(Object()).Size().x;
  for (engine::Transform* child : GetTransform().Children()) {
    const float c = engine::ui::RectOf(child->Object()).Size().x;
    if (c <= 0) continue;  // an empty child has no width to fit
    // The depth scale stays 1: it has no meaning for flat interface elements.
    child->SetLocalScale({w / c, w / c, 1});
  }
}

}  // namespace menu
