// Tweens of interface widgets: a graphic's colour (an Image, a Label) and an
// element's anchored position. Same rules as every tween (tween_system.h).
#pragma once

#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

// The graphic's colour.
Tween Color(ui::Graphic& graphic, engine::Color to, float duration);
// The element's anchored position.
Tween AnchoredPosition(ui::RectTransform& rect, Vec2 to, float duration);

}  // namespace engine::tween
