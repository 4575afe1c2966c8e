// The gameplay camera follows the boxer every frame (after all movement) and
// runs a small zoom state machine: 0 idle, 1 zoom in and hold, 2 zoom back,
// 3 game-over zoom, 4 reset. Size changes are per frame, not scaled by time.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"

namespace engine {
class Camera;
}

namespace core {

class CameraFollow : public engine::Component, public engine::SingleInstance<CameraFollow> {
 public:
  float yMin = -1, yMax = 1;   // vertical range of the camera's position
  engine::Transform* target = nullptr;  // the boxer ("Player" tag), found on the first frame
  bool follow1 = false;        // following; set on the first frame
  float speedZoom = 0.04f;     // size change per frame while zooming
  float zoomSize = 0.4f;       // how much smaller the view is while zoomed in
  float zoomSizeEnd = 1.8f;    // how much smaller again at game over
  int stateCamera = 0;         // the zoom state, see above
  float baseSize = 5;          // the camera's size at the first frame
  float timeRefresh = 0;       // seconds the zoom-in still holds
  engine::Camera* mainCamera = nullptr;  // the camera on this object, found on the first frame

  // Zooms in and holds for 1.5 s, then zooms back.
  virtual void ZoomIn();
  // Zooms in further for the game over.
  virtual void GameOver() { stateCamera = 3; }
  // Zooms back to the base size.
  virtual void ResetCamera() { stateCamera = 4; }

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override;
  void LateTick() override;

 private:
  void ZoomStep();
};

}  // namespace core
