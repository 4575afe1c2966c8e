// The gameplay camera follows the boxer every frame (after all movement) and
// runs a small zoom state machine: 0 idle, 1 zoom in and hold, 2 zoom back,
// 3 game-over zoom, 4 reset. Size changes are per frame, not scaled by time.
#pragma once

#include "engine/component.h"
#include "engine/single_instance.h"

namespace engine {
class Camera;
}

namespace core {

class CameraFollow : public engine::Component, public engine::SingleInstance<CameraFollow> {
 public:
  float yMin = -1, yMax = 1;   // vertical range of the camera's position
  engine::Transform* target = nullptr;
  bool follow1 = false;
  float speedZoom = 0.05f;
  float zoomSize = 0.5f;
  float zoomSizeEnd = 1.8f;
  int stateCamera = 0;
  float baseSize = 5;
  float timeRefresh = 0;
  engine::Camera* mainCamera = nullptr;

  virtual void ZoomIn();
  virtual void GameOver() { stateCamera = 3; }
  virtual void ResetCamera() { stateCamera = 4; }

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override;
  void LateTick() override;

 private:
  void ZoomStep();
};

}  // namespace core
