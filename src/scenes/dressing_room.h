// The dressing room "Menu_Characters": the boxer large in the ring, turning
// through his idle loop in the current look, on a stage between the top bar
// (BACK, the balances, the title) and the wardrobe along the bottom (the
// look card, a tab per kind, a page of buttons per kind), with the shop's
// buy panel and the overlay over everything. Laid out for every portrait
// shape from 9 : 21 to 3 : 4: the wardrobe takes a share of the height, the
// boxer is scaled to the room left above it.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildDressingRoom(engine::World& world);

}  // namespace scenes
