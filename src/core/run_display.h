// What a run needs from its display: the score, the continue offer after the
// first death, the game over and the coins picked up. The run's components
// (the boxer, the coins, the run report) call it; the HUD (hud::GMUI)
// implements it, and the scene builder hands the HUD to them by reference.
// Without a display (tests of single components) the run plays unseen.
#pragma once

namespace core {

class RunDisplay {
 public:
  virtual ~RunDisplay() = default;

  // Adds `num` points to the run's score and shows it.
  virtual void AddScore(int num) = 0;
  // The first death of a run: offers the continue.
  virtual void PanContinues() = 0;
  // The run is over: shows the final panel, records the statistics and saves.
  virtual void GameOver() = 0;
  // One more coin picked up in this run.
  virtual void AddCoin() = 0;
  // The run's score so far.
  virtual int Score() const = 0;
  // The coins picked up in this run so far.
  virtual int CoinsEarned() const = 0;
};

}  // namespace core
