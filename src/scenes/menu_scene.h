// The main menu scene "Menu": the boxer in the current look on the ring, the
// play button, the balances, the gift button with the daily reward panel,
// and the information sheet that slides down over a blur with the shop,
// upgrade, settings and best-score panels. Laid out at the 720 x 1280
// reference: the top bar sticks to the top of the screen, the play row to the
// bottom, so taller screens show more of the ring between them.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildMenuScene(engine::World& world);

}  // namespace scenes
