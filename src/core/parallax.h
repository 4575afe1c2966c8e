// Background layers that move by a fraction of the camera's movement and
// tile endlessly to the left and right.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace core {

// Reports the camera's movement to its subscribers every frame it moved.
class ParallaxCamera : public engine::Component {
 public:
  using Listener = std::function<void(float deltaX, float deltaY)>;
  std::vector<Listener> onCameraTranslate;  // subscribers, called in order
  float oldPositionX = 0, oldPositionY = 0, tilt = 0;

 protected:
  void FirstFrame() override;
  void Tick() override;
};

// One tiled pair of a layer.
struct BackGround {
  engine::GameObject* BG1 = nullptr;
  engine::GameObject* BG2 = nullptr;
  bool isBG1 = true;  // BG1 is the left tile
};

class ParallaxLayer : public engine::Component {
 public:
  float parallaxFactor = 0;  // fraction of the camera's movement the layer follows
  std::vector<BackGround> listBG;

  void Move(float deltaX, float deltaY);

 protected:
  void FirstFrame() override;
  void Tick() override;
};

class ParallaxBackground : public engine::Component {
 public:
  ParallaxCamera* parallaxCamera = nullptr;
  std::vector<ParallaxLayer*> parallaxLayers;

 protected:
  void FirstFrame() override;

 private:
  void SetLayers();
  void Move(float deltaX, float deltaY);
};

}  // namespace core
