// The HUD of the gameplay scene: the tap area, the score, the level badge,
// the pause button, the attack bar and the pause, continue, resume and
// game-over panels, wired to the HUD component.
#pragma once

namespace engine {
class World;
}

namespace core {
class Player;
}

namespace hud {
class GMUI;
}

namespace scenes {

// Builds the HUD canvas with its panels over the shared blur and makes it
// `boxer`'s display, with the attack bar widget showing his bar; the HUD
// component it answers still needs its gift givers registered.
hud::GMUI& BuildMainHud(engine::World& world, core::Player& boxer);

}  // namespace scenes
