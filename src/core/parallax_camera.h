// Reports the camera's movement to the background layers every frame it
// moved (the parallax background subscribes).
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace core {

class ParallaxCamera : public engine::Component {
 public:
  using Listener = std::function<void(float deltaX, float deltaY)>;
  std::vector<Listener> onCameraTranslate;  // subscribers, called in order
  float oldPositionX = 0, oldPositionY = 0, tilt = 0;

 protected:
  void FirstFrame() override;
  void Tick() override;
};

}  // namespace core
