// The managers every scene of the game carries: the game state (kept across
// loads, made once), the two sound players (kept across loads, later copies
// destroy themselves), the data manager, the advertising façade and the
// scene switcher (one each per scene load).
#pragma once

namespace engine {
class World;
}

namespace scenes {

void AddSceneManagers(engine::World& world);

// Set from the command line (--autoplay): the gameplay scene gets the bot.
inline bool autoplay = false;

}  // namespace scenes
