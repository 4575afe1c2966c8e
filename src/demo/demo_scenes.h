// The demonstration sheets of the game: "Gallery" (what the engine draws)
// and "Kit" (every picture of the game), reached with --scene.
#pragma once

namespace demo {

// Registers the builders of "Gallery" and "Kit" with the World.
void RegisterDemoScenes();

}  // namespace demo
