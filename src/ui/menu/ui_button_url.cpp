/*
 * Adds a click handler that reads URLlink at each press, so a later change to it counts.
 */
#include "ui/menu/ui_button_url.h"

#include "engine/platform/links.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

namespace menu {

void UI_ButtonURL::FirstFrame() {
  if (auto* button = Object().GetComponent<engine::ui::Button>())
    button->onClick.AddListener([this] { engine::links::Open(URLlink); });
}

}  // namespace menu
