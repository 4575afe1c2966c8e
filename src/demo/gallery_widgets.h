// The interface half of the Gallery scene: rich text with bold, colours and
// inline sprites, a filled image, a grid of buttons and a running tween,
// built on `canvas` (an empty root object named "Canvas" that gallery.cpp
// creates). The world half (gallery.cpp) fills the upper half of the screen;
// widgets use the lower half, reference pixels y 640 … 1280 of 720 x 1280.
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace demo {

// Adds the Gallery's widgets under `canvas` (defined in gallery_widgets.cpp).
void BuildGalleryWidgets(engine::World& world, engine::GameObject& canvas);

}  // namespace demo
