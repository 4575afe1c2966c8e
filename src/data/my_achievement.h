// The player's statistics. The game-over flow changes them in place before it
// asks for a save; saved field by field in this order (data/save_layout.h).
#pragma once

namespace data {

struct MyAchievement {
  int highScore = 0;   // best score of any run
  int gold = 0;        // third coin counter, reached through coin kinds other than 0 and 1
  int playTime = 0;    // carried; no rule changes it
  int watchVideo = 0;  // carried; no rule changes it
  int dead = 0;        // number of game overs

  friend bool operator==(const MyAchievement&, const MyAchievement&) = default;
};

}  // namespace data
