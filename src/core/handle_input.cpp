/*
 * Turns presses into strikes until the game is over.
 */
#include "core/handle_input.h"

#include "core/game_state.h"
#include "core/player.h"
#include "engine/render/screen.h"

namespace core {

// Integer division: a width of 1081 gives 540, and a press at exactly 540 goes right.
void HandleInput::Wake() { screenCenter = static_cast<float>(engine::screen::Width() / 2); }

void HandleInput::OnPointerDown(engine::Vec2 screenPos) {
  if (CurrentStatus() == GMCORE::GameStatus::GameOver) return;
  Player* boxer = Player::Instance();
  if (!boxer) return;
  if (screenPos.x < screenCenter)
    boxer->TapLeft();
  else
    boxer->TapRight();
}

}  // namespace core
