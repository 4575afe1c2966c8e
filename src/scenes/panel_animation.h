// The shared blur backdrop of a scene's panels and the component that pops
// them open over it (GM_Animation), built under the scene's canvas. Build it
// before the panels it serves, so that the backdrop rests behind them.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
namespace ui {
class Button;
}
}  // namespace engine

namespace hud {
class GM_Animation;
}

namespace scenes {

// Adds "PanelAnimation" (GM_Animation) and its hidden "Blur" child, both
// stretched over `canvas`; the blur has a material of its own.
hud::GM_Animation& BuildPanelAnimation(engine::World& world, engine::Transform& canvas);

// Escape or Back presses `close` while `panel` is the newest panel `panels`
// has open, as the player's finger would.
void CloseOnBack(engine::GameObject& panel, engine::ui::Button& close, hud::GM_Animation& panels);

}  // namespace scenes
