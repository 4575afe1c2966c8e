// An upgrade track ("Timer", "Body") and its levels. Designer data, read-only
// at run time; the profile's level of a track is an index into `status`, and
// the last entry is the highest level.
#pragma once

#include <string>
#include <vector>

namespace data {

// One level of a track.
struct StatusInfo {
  int id = 0;        // level number shown to the player
  float status = 0;  // the level's effect in percent (shown alone when 0)
  int cost = 0;      // coins charged to move from this level to the next
};

struct CreateStatus {
  std::string title = "Timer";                           // heading of the track's panel
  std::string description = "Reduce speed time bar by";  // effect text
  std::vector<StatusInfo> status;                        // the levels in order
};

}  // namespace data
