// The managers every scene of the game carries: the game state (kept across
// loads, made once), the two sound players (kept across loads, later copies
// destroy themselves), the data manager, the advertising façade and the
// scene switcher and the music keeper (one each per scene load).
#pragma once

namespace engine {
class World;
}

namespace scenes {

// Adds the managers to the scene being built in `world`.
void AddSceneManagers(engine::World& world);

}  // namespace scenes
