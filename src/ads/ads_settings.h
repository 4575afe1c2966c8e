// The deployment settings of advertising: the five network identifiers and
// how the game's own local clients behave (which ads they fill, how long they
// take to load, how long an ad runs). Read from assets/ads/ads.json:
//
//   { "appId": "...", "idBanner": "...", "idVideoImage": "...",
//     "idVideoReward": "...", "fallbackGameID": "...",
//     "local": { "loadDelay": 1.5, "countdown": 5, "rewardType": "coins",
//                "rewardAmount": 1,
//                "fill": { "banner": true, "interstitial": true, "rewarded": true,
//                          "video": true, "rewardedVideo": true } } }
//
// A missing or malformed file is reported as a warning (a syntax error with
// its line and column) and gives settings with which no ad ever fills; a bad
// entry is reported with its key, line and column and keeps its default
// (identifiers empty, fills off); an empty identifier and an unknown key (a
// misspelling, at any level) are reported the same way.
#pragma once

#include <string>
#include <string_view>

namespace ads {

struct LocalFill {
  bool banner = false;
  bool interstitial = false;
  bool rewarded = false;
  bool video = false;          // the "video" placement
  bool rewardedVideo = false;  // the "rewardedVideo" placement
};

struct AdsSettings {
  std::string appId;           // the primary network's application identifier
  std::string idBanner;        // ad unit of the banner
  std::string idVideoImage;    // ad unit of the interstitial
  std::string idVideoReward;   // ad unit of the rewarded video
  std::string fallbackGameID;  // the game at the video network

  // The local clients.
  LocalFill fill;
  float loadDelay = 1.5f;   // seconds from a request to a filled ad
  float countdown = 5.0f;   // seconds an ad runs before it counts as watched
  std::string rewardType = "coins";
  double rewardAmount = 1;
};

// The settings file, relative to an asset root.
inline constexpr std::string_view kAdsSettingsFile = "ads/ads.json";

// Reads the settings file found through the asset roots.
AdsSettings LoadAdsSettings();
// Parses the settings text; `file` names it in the warnings. A text that is
// not a JSON object gives the never-filling defaults.
AdsSettings ParseAdsSettings(std::string_view text, std::string_view file);
// The settings of this run, read on first use (every façade of the run shares
// one reading).
const AdsSettings& SharedAdsSettings();
// Forgets the shared settings so that the next use reads the file again (tests).
void ResetSharedAdsSettings();
// Makes `settings` the shared settings of this run (tests, tools).
void SetSharedAdsSettings(AdsSettings settings);

}  // namespace ads
