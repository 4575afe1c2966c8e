// The HUD of the gameplay scene: the tap area, the score, the level badge,
// the pause button, the attack bar and the pause, continue, resume and
// game-over panels, wired to the HUD component.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildMainHud(engine::World& world);

}  // namespace scenes
