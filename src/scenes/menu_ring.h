// The ring behind the menu and the dressing room: the meadow of the first
// target kind with its sky and clouds, a camera fitted to the 720-wide
// reference, and the boxer in his idle loop in the player's look.
#pragma once

#include "engine/math.h"

namespace core {
class PlayItem;
}

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace scenes {

// Builds the ring with the boxer's feet at `feet` (world units) drawn at
// `scale`, dressed in the player's look; answers the look on his rig root,
// named "MenuCharacter"; `shadow`, when given, receives the shadow under his feet.
core::PlayItem& BuildRing(engine::World& world, engine::Vec3 feet, float scale, engine::Transform** shadow = nullptr);

}  // namespace scenes
