// The game's status and type, consulted by every gameplay component before it
// acts. The values live as long as the game runs: the object carrying GMCORE
// is kept across scene loads (scenes/managers.cpp makes it once). Pausing never touches
// the time scale; input and the boxer refuse to act while the status says so.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"

namespace core {

class GMCORE : public engine::Component, public engine::SingleInstance<GMCORE> {
 public:
  enum class GameStatus : int { BeforeGameStart = 0, GameInProgress = 1, Paused = 2, GameOver = 3 };
  enum class GameType : int { Menu = 0, Main = 1 };

  GameStatus currentStatus = GameStatus::BeforeGameStart;
  GameType currentType = GameType::Menu;
  // Free-gold gifts taken at game over since the game was launched.
  int cntGoldFree = 0;

  virtual void SetStatus(GameStatus newStatus) { currentStatus = newStatus; }
  virtual void SetType(GameType gameType) { currentType = gameType; }
  // A toggle: Paused becomes GameInProgress; anything else becomes Paused and
  // shows the banner.
  void PauseGame();

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override { SetStatus(GameStatus::BeforeGameStart); }
};

}  // namespace core
