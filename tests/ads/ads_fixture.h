// A World with one advertising façade over scripted clients and a recording
// overlay, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ads/ad_networks.h"
#include "ads/ads_managers.h"
#include "ads/ads_settings.h"
#include "ads/gift_sink.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "scripted_clients.h"

namespace ads_test {

inline constexpr float kStep = 1.0f / 60.0f;

inline ads::AdsSettings TestSettings() {
  ads::AdsSettings s;
  s.appId = "app-1";
  s.idBanner = "unit-banner";
  s.idVideoImage = "unit-interstitial";
  s.idVideoReward = "unit-rewarded";
  s.fallbackGameID = "game-7";
  return s;
}

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ads::SetSharedAdsSettings(TestSettings());
    auto p = std::make_unique<ScriptedPrimary>(calls);
    auto v = std::make_unique<ScriptedVideo>(calls);
    primary = p.get();
    video = v.get();
    ads::InstallClients(std::move(p), std::move(v));
    ads::GiftSink::Register(overlay, overlay);
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    ads::GiftSink::Unregister(overlay);
    ads::ResetClients();
    ads::ResetSharedAdsSettings();
  }

  // A scene object with a façade, through its first frame (InitAds).
  ads::AdsManagers& StartFacade() {
    auto& facade = world->CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
    world->RunFrame(kStep);
    return facade;
  }
  // What the overlay's BottomShow does to the façade and itself.
  void Offer(ads::AdsManagers& facade, int code) {
    facade.received = false;
    overlay.giftRecived = code;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kStep);
  }

  CallLog calls;
  ScriptedPrimary* primary = nullptr;
  ScriptedVideo* video = nullptr;
  RecordingOverlay overlay;
  engine::log::Capture log;
  std::unique_ptr<engine::World> world;
};

}  // namespace ads_test
