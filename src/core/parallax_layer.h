// One background layer: it moves by a fraction of the camera's movement and
// its tiles leapfrog each other so the layer never ends left or right.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace core {

// One tiled pair of a layer.
struct BackGround {
  engine::GameObject* BG1 = nullptr;
  engine::GameObject* BG2 = nullptr;
  bool isBG1 = true;  // BG1 is the left tile
};

class ParallaxLayer : public engine::Component {
 public:
  float parallaxFactor = 0;  // fraction of the camera's movement the layer follows
  std::vector<BackGround> listBG;  // filled on the first frame: each tile and its copy

  // Moves the layer against the camera's movement by `parallaxFactor`.
  void Move(float deltaX, float deltaY);
  // The camera's position stays between `left` and `right` (world x) while
  // the layer shows: each tile keeps in memory only the part of its picture
  // seen from there (the whole height, as the layer also moves up and down).
  void SeenFrom(float left, float right);

 protected:
  void FirstFrame() override;
  void Tick() override;
};

}  // namespace core
