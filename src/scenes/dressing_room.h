// The dressing room "Menu_Characters": the boxer large in the middle of the
// ring, turning through his idle loop in the current look, and a button back
// to the menu.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildDressingRoom(engine::World& world);

}  // namespace scenes
