// The parallax background: hands the camera's movement to each layer among
// its children.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace core {

class ParallaxCamera;
class ParallaxLayer;

class ParallaxBackground : public engine::Component {
 public:
  ParallaxCamera* parallaxCamera = nullptr;     // the main camera's reporter when null at the first frame
  std::vector<ParallaxLayer*> parallaxLayers;   // the children that carry a layer, found on the first frame

  // Every layer among the children is seen with the camera between `left`
  // and `right` (world x): see ParallaxLayer::SeenFrom.
  void SeenFrom(float left, float right);

 protected:
  void FirstFrame() override;

 private:
  void SetLayers();
  void Move(float deltaX, float deltaY);
};

}  // namespace core
