// The two advertising network clients of this run. They belong to the
// program, not to a scene: a network keeps its loaded ads and its shared
// rewarded-video object while scenes come and go. By default these are the
// game's local clients (local_primary_client.h, local_video_client.h) set up
// from the deployment settings; a build with a real network installs its
// clients instead before the first scene loads.
#pragma once

#include <memory>

#include "ads/primary_ads_client.h"
#include "ads/video_ads_client.h"

namespace ads {

// The primary network's client; the local one made on first use unless one
// was installed.
PrimaryAdsClient& PrimaryClient();
// The video network's client; likewise.
VideoAdsClient& VideoClient();
// Replaces both clients. Install before any façade wakes: a façade keeps the
// banner and interstitial objects it got from the earlier client.
void InstallClients(std::unique_ptr<PrimaryAdsClient> primary, std::unique_ptr<VideoAdsClient> video);
// Drops the clients, so the next use makes local ones from the settings again.
void ResetClients();

}  // namespace ads
