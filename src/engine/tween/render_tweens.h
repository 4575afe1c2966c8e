// Tweens of drawn things in the world: a sprite renderer's colour and a
// material's float or colour property (the blur's "_Size" and "_Color"). Same
// rules as every tween (tween_system.h).
#pragma once

#include <string_view>

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

// The renderer's tint.
Tween Color(SpriteRenderer& renderer, engine::Color to, float duration);

// A float property of `material` ("_Size"), bound to the life of `owner` (the
// component that shows the material). Property names longer than 15
// characters are refused (logged), keeping the tween free of allocation.
Tween MaterialFloat(const Tracked& owner, MaterialRef material, std::string_view property, float to, float duration);
// A colour property of `material` ("_Color"), as above.
Tween MaterialColor(const Tracked& owner, MaterialRef material, std::string_view property, engine::Color to,
                    float duration);

}  // namespace engine::tween
