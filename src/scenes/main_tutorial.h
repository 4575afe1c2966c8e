// The tutorial's layer of the gameplay scene (GMTutorial): a canvas drawn a
// unit a pixel over the HUD, with the half-screen blur, the tap zone of the
// hinted half, the finger with its star and the plate of the typed text.
#pragma once

namespace engine {
class World;
}

namespace hud {
class GMTutorial;
}

namespace scenes {

hud::GMTutorial& BuildTutorial(engine::World& world);

}  // namespace scenes
