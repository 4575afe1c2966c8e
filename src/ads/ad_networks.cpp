/*
 * Keeps both network clients in one function-local static, and each accessor builds the local
 * client from the shared settings when it finds its slot empty.
 */
#include "ads/ad_networks.h"

#include "ads/ads_settings.h"
#include "ads/local_primary_client.h"
#include "ads/local_video_client.h"

namespace ads {

namespace {

struct Clients {
  std::unique_ptr<PrimaryAdsClient> primary;
  std::unique_ptr<VideoAdsClient> video;
};

Clients& TheClients() {
  static Clients clients;
  return clients;
}

}  // namespace

PrimaryAdsClient& PrimaryClient() {
  auto& c = TheClients();
  if (!c.primary) c.primary = std::make_unique<LocalPrimaryClient>(SharedAdsSettings());
  return *c.primary;
}

VideoAdsClient& VideoClient() {
  auto& c = TheClients();
  if (!c.video) c.video = std::make_unique<LocalVideoClient>(SharedAdsSettings());
  return *c.video;
}

// A null argument leaves that slot empty, so the next accessor call builds the local client for
// it.
void InstallClients(std::unique_ptr<PrimaryAdsClient> primary, std::unique_ptr<VideoAdsClient> video) {
  auto& c = TheClients();
  c.primary = std::move(primary);
  c.video = std::move(video);
}

void ResetClients() { TheClients() = {}; }

}  // namespace ads
