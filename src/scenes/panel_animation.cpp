#include "scenes/panel_animation.h"

#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/gm_animation.h"

namespace scenes {

hud::GM_Animation& BuildPanelAnimation(engine::World& w, engine::Transform& canvas) {
  engine::GameObject& holder = engine::ui::CreateElement(w, "PanelAnimation", &canvas);
  engine::ui::RectOf(holder).Stretch();
  auto& animation = holder.AddComponent<hud::GM_Animation>();
  // A dusky violet: the game behind a panel stays recognisable but quiet.
  animation.colorDark = {0.42f, 0.36f, 0.52f, 1};

  engine::GameObject& blur = engine::ui::CreateElement(w, "Blur", &holder.GetTransform());
  engine::ui::RectOf(blur).Stretch();
  auto& image = blur.AddComponent<engine::ui::Image>();
  image.material = engine::Material::Create("PanelBlur", engine::Shader::Blur);
  // Catches every press behind the panel in front of it.
  image.raycastTarget = true;
  blur.SetActive(false);
  animation.blur = &blur;
  return animation;
}

void CloseOnBack(engine::GameObject& panel, engine::ui::Button& close, hud::GM_Animation& panels) {
  panel.AddComponent<engine::ui::BackHandler>([&panel, &close, &panels] {
    if (panels.TopPanel() != &panel) return false;
    close.Press();  // refused while the pop settles: the press is still this panel's
    return true;
  });
}

}  // namespace scenes
