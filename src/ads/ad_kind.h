// The kinds of full-screen ad the façade can be asked about, with the values
// the game always passed for them.
#pragma once

namespace ads {

enum class AdKind : int {
  Interstitial = 0,   // a full-screen ad between runs
  RewardedVideo = 1,  // a video that pays a gift when watched to the end
};

}  // namespace ads
