#include "scenes/dressing_room.h"

#include "core/boxer/play_item.h"
#include "core/gm_scene.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "scenes/managers.h"
#include "scenes/menu_ring.h"
#include "scenes/overlay.h"
#include "scenes/widget_kit.h"
#include "ui/menu/character_turn.h"
#include "ui/menu/ui_verticle_scale.h"

namespace scenes {

using namespace kit;

void BuildDressingRoom(engine::World& w) {
  AddSceneManagers(w);
  BuildRing(w, {0, -2.2f, 0}, 2.2f).Object().AddComponent<menu::CharacterTurn>();

  auto& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  engine::Transform* canvas = &canvasObject.GetTransform();
  // The title spans the width of wide screens (tablets) as it does a phone's.
  engine::GameObject& header = engine::ui::CreateElement(w, "Header", canvas);
  auto& headerRect = engine::ui::RectOf(header);
  headerRect.SetAnchors({0, 1}, {1, 1});
  headerRect.SetPivot({0.5f, 1});
  headerRect.SetSizeDelta({0, 220});
  header.AddComponent<menu::UIVerticleScale>();
  engine::GameObject& title = engine::ui::CreateElement(w, "Title", &header.GetTransform(), {0.5f, 1}, {0, 0}, {720, 220});
  auto& ribbon = Picture(w, "ribbon", &title.GetTransform(), "ui/ribbon", {0.5f, 1}, {0, -40}, {600, 140});
  Text(w, "title", &ribbon.GetTransform(), "DRESSING ROOM", 54, {0.5f, 0.5f}, {0, 8}, {540, 100}, kCream).SetBold(true);
  auto& back = LabelledButton(w, "btnBack", canvas, "ui/button_primary", "BACK", {0.5f, 0}, {0, 90}, {360, 120});
  back.onClick.AddListener([] {
    if (auto* scenes = core::GM_Scene::Instance()) scenes->menuScene();
  });
  BuildOverlay(w);
}

}  // namespace scenes
