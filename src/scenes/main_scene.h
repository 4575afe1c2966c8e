// The gameplay scene "Main": the column, the boxer, the camera with the
// parallax background, and the HUD.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildMainScene(engine::World& world);
// The effect templates the catalogue names, registered by name.
void RegisterMainTemplates();

}  // namespace scenes
