/*
 * Clones a clip by adding a copy to the target object.
 */
#include "engine/ui/rect_clip.h"

#include "engine/scene/game_object.h"

namespace engine::ui {

Component* RectClip::CloneTo(GameObject& target) const { return &target.AddComponent<RectClip>(*this); }

}  // namespace engine::ui
