/*
 * Scales the figure to the stage and shifts the main camera vertically to line up the feet with
 * its bottom edge. The work is done only when the stage's rectangle differs from placed_, so
 * changing figureSize or maxScale alone has no effect until then.
 */
#include "ui/menu/stage_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace menu {

void StageFit::LateTick() {
  engine::Camera* camera = engine::Camera::Main();
  if (!stage || !figure || !camera) return;
  const engine::ui::Rect r = stage->ScreenRect();
  if (r.x == placed_.x && r.y == placed_.y && r.width == placed_.width && r.height == placed_.height) return;
  placed_ = r;
  const float ppu = camera->PixelsPerUnit();
  if (ppu <= 0 || figureSize.x <= 0 || figureSize.y <= 0) return;
  // With 100 pixels per unit and a 2 by 3 figure, a stage of 300 by 600 pixels allows 1.5 by width
  // and 2 by height, so 1.5 is used.
  const float k = std::min({maxScale, r.width / ppu / figureSize.x, r.height / ppu / figureSize.y});
  if (k <= 0) return;
  scale_ = k;
  // Screen y grows downwards: a point `py` pixels down shows the world's
  // height eye.y - (py - height / 2) / ppu.
  engine::Transform& eye = camera->GetTransform();
  const engine::Vec3 at = eye.Position();
  // Pixels from the screen's middle down to the stage's bottom edge: 900 on a screen 1000 high
  // gives 400, which at 100 pixels per unit puts the camera 4 units above the feet.
  const float floor = r.y + r.height - static_cast<float>(engine::screen::Height()) * 0.5f;
  eye.SetPosition({at.x, figure->Position().y + floor / ppu, at.z});
  const engine::Vec3 s = figure->LocalScale();
  figure->SetLocalScale({std::copysign(k, s.x), k, s.z});
  if (shadow) shadow->SetLocalScale({k, k, 1});
}

}  // namespace menu
