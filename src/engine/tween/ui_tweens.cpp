/*
 * Wraps a widget's colour or position in a getter and a setter and hands both, with the end value
 * and duration, to the generic To.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/tween/tween.h"

namespace engine::tween {

Tween Color(ui::Graphic& graphic, engine::Color to, float duration) {
  ui::Graphic* g = &graphic;
  return To<engine::Color>(graphic, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, to, duration);
}

Tween AnchoredPosition(ui::RectTransform& rect, Vec2 to, float duration) {
  ui::RectTransform* r = &rect;
  return To<Vec2>(rect, [r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to,
                  duration);
}

}  // namespace engine::tween
