// The deployment settings file: a good file, a missing one, malformed ones
// and bad entries, and what the local clients do with settings that never fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ads/ad_networks.h"
#include "ads/ads_managers.h"
#include "ads/ads_settings.h"
#include "ads/local_ad_screen.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "support/hostile_asset.h"
#include "support/temp_data_dir.h"

namespace ads_test {
namespace {

namespace fs = std::filesystem;
using engine::log::Level;

// Feeds settings texts and files to ParseAdsSettings and LoadAdsSettings and checks the values
// that come back together with the warnings a log capture collects. The parser tests hand over
// text directly, with kFile as the name to report. The loader tests instead point the asset roots
// at a chosen folder or put a hostile asset in place of the file. The last test carries unreadable
// settings through the façade in a running world. Asset roots, shared settings and clients outlive
// a single test, so whoever replaces them directly puts them back.
constexpr const char* kFile = "ads/ads.json";

// Covers the five fill flags the tests know of. A new flag in AdsSettings::fill has to be added
// here too, or the checks that nothing fills will pass without looking at it.
bool FillsAnything(const ads::AdsSettings& s) {
  return s.fill.banner || s.fill.interstitial || s.fill.rewarded || s.fill.video || s.fill.rewardedVideo;
}

TEST(AdsSettingsTest, TheDeployedFileHasEveryIdentifierAndFillsEverything) {
  // The capture starts before the load, so the check for an empty log at the end covers whatever
  // the load writes.
  engine::log::Capture log;
  auto saved = engine::files::AssetRoots();
  // With the source tree's assets folder as the only root, the file that is read is the one kept
  // in the repository, whatever roots were set before.
  engine::files::SetAssetRoots({fs::path(KO_SOURCE_DIR) / "assets"});
  const ads::AdsSettings s = ads::LoadAdsSettings();
  // The roots go back before the first check, because later tests find their assets through the
  // same setting.
  engine::files::SetAssetRoots(saved);
  EXPECT_FALSE(s.appId.empty());
  EXPECT_FALSE(s.idBanner.empty());
  EXPECT_FALSE(s.idVideoImage.empty());
  EXPECT_FALSE(s.idVideoReward.empty());
  EXPECT_FALSE(s.fallbackGameID.empty());
  EXPECT_TRUE(s.fill.banner && s.fill.interstitial && s.fill.rewarded && s.fill.video && s.fill.rewardedVideo);
  // The streamed part is evaluated only when the check fails, and then the log has at least one
  // line, so front() has something to return.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(AdsSettingsTest, AGoodTextIsReadWhole) {
  // Each identifier has its own letter, so a value stored under the wrong key is noticed. The fill
  // flags are mixed, three on and two off, so a parser that treats them all alike fails too.
  const ads::AdsSettings s = ads::ParseAdsSettings(R"({
    "appId": "a", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",
    "local": {"loadDelay": 0.25, "countdown": 3, "rewardType": "gems", "rewardAmount": 2,
              "fill": {"banner": false, "interstitial": true, "rewarded": true, "video": false, "rewardedVideo": true}}
  })", kFile);
  EXPECT_EQ(s.appId, "a");
  EXPECT_EQ(s.idBanner, "b");
  EXPECT_EQ(s.idVideoImage, "i");
  EXPECT_EQ(s.idVideoReward, "r");
  EXPECT_EQ(s.fallbackGameID, "g");
  EXPECT_FLOAT_EQ(s.loadDelay, 0.25f);
  EXPECT_FLOAT_EQ(s.countdown, 3.0f);
  EXPECT_EQ(s.rewardType, "gems");
  EXPECT_EQ(s.rewardAmount, 2);
  EXPECT_FALSE(s.fill.banner);
  EXPECT_TRUE(s.fill.interstitial);
  EXPECT_TRUE(s.fill.rewarded);
  EXPECT_FALSE(s.fill.video);
  EXPECT_TRUE(s.fill.rewardedVideo);
}

TEST(AdsSettingsTest, MalformedTextsWarnAndNeverFill) {
  struct Case {
    const char* text;
    const char* warning;
  };
  // The first four texts give no JSON object at all; the rest are objects with a wrong type or
  // missing keys. With "appId" given as 5, the banner flag may stay on as long as appId ends up
  // empty. With "banner" given as "yes", appId is still "a", so no flag may be on.
  const Case cases[] = {
      {"", "is not valid JSON; no ad will fill"},
      {"{\"appId\": \"a\",", "is not valid JSON; no ad will fill"},
      {"[1, 2]", "is not a JSON object; no ad will fill"},
      {"\"ads\"", "is not a JSON object; no ad will fill"},
      {R"({"appId": 5, "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",
           "local": {"fill": {"banner": true}}})",
       "\"appId\" is not text"},
      {R"({"idBanner": "b", "local": {"fill": {"banner": true}}})", "\"appId\" is missing"},
      {R"({"appId": "a", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",
           "local": {"fill": {"banner": "yes"}}})",
       "\"local.fill.banner\" is not true or false"},
      {R"({"appId": "a", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",
           "local": {"fill": [true]}})",
       "\"local.fill\" is not an object"},
      {R"({"appId": "a", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",
           "local": 3})",
       "\"local\" is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::log::Capture log;
    const ads::AdsSettings s = ads::ParseAdsSettings(c.text, kFile);
    // The message and the file name are looked up separately, so these two checks do not require
    // them to stand in the same line.
    EXPECT_TRUE(log.Contains(Level::Warning, c.warning));
    EXPECT_TRUE(log.Contains(Level::Warning, kFile));
    // Either nothing fills, or what fills lacks the identifier it needs.
    EXPECT_TRUE(!FillsAnything(s) || s.appId.empty());
  }
}

// What a person editing the file gets wrong is reported with the file, the
// key and where it stands, and the rest of the file still counts.
TEST(AdsSettingsTest, EmptyIdentifiersMisspeltKeysAndSyntaxErrorsAreReportedWithTheirPlace) {
  const std::string good = R"({"appId": "a", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",)";
  // Each case has its own holds function, because what must survive differs from text to text.
  // Columns count from 1: after the ten characters of "local": { the key loadDelai starts at
  // column 11, and in the text with "tru" column 33 is the brace that cuts the word short.
  const struct Case {
    std::string text;
    const char* warning;
    std::function<bool(const ads::AdsSettings&)> holds;
  } cases[] = {
      {"{\n  \"appId\": \"a\",\n  \"idBanner\": \"b\"\n  \"idVideoImage\": \"i\"\n}",
       // The place is where the reading stopped: the end of the string that
       // should have been a comma.
       "ads/ads.json: is not valid JSON; no ad will fill (line 4, column 16: syntax error while parsing object",
       [](const ads::AdsSettings& s) { return !FillsAnything(s); }},
      {"{\"appId\": \"a\",\n\"local\": {\"fill\": {\"banner\": tru}}}", "(line 2, column 33: syntax error while parsing value - invalid literal",
       [](const ads::AdsSettings& s) { return !FillsAnything(s) && s.appId.empty(); }},
      {R"({"appId": "", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g"})",
       "ads/ads.json: line 1, column 2: \"appId\" is empty; ads of this kind will not fill",
       [](const ads::AdsSettings& s) { return s.appId.empty() && s.idBanner == "b"; }},
      {"{\"appId\": \"a\", \"idBanner\": \"b\", \"idVideoImage\": \"i\",\n \"idVideoReward\": \"\", \"fallbackGameID\": \"g\"}",
       "line 2, column 2: \"idVideoReward\" is empty", [](const ads::AdsSettings& s) { return s.idVideoReward.empty(); }},
      {good + "\n  \"locale\": {}}", "ads/ads.json: line 2, column 3: unknown key \"locale\" is ignored (misspelt?)",
       [](const ads::AdsSettings& s) { return s.appId == "a"; }},
      {good + "\n\"local\": {\"loadDelai\": 3, \"countdown\": 2, \"fill\": {\"banner\": true}}}",
       "line 2, column 11: unknown key \"local.loadDelai\" is ignored (misspelt?)",
       [](const ads::AdsSettings& s) { return s.loadDelay == ads::AdsSettings{}.loadDelay && s.countdown == 2; }},
      {good + "\n\"local\": {\"fill\": {\"banner\": true,\n  \"interstital\": true}}}",
       "line 3, column 3: unknown key \"local.fill.interstital\" is ignored (misspelt?)",
       [](const ads::AdsSettings& s) { return s.fill.banner && !s.fill.interstitial; }},
      // A key of "local" is found inside "local", not where the same word
      // stands earlier in the file.
      {R"({"appId": "countdown", "idBanner": "b", "idVideoImage": "i", "idVideoReward": "r", "fallbackGameID": "g",)"
       "\n\"local\": {\n\"countdown\": -4}}",
       "line 3, column 1: \"local.countdown\" is not a number from 0.5 to 600",
       [](const ads::AdsSettings& s) { return s.countdown == ads::AdsSettings{}.countdown; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::log::Capture log;
    const ads::AdsSettings s = ads::ParseAdsSettings(c.text, kFile);
    std::string lines;
    // All captured lines are joined, so a failure shows which warnings did come and not just that
    // the expected one is absent.
    for (const auto& l : log.Lines()) lines += l.text + "\n";
    EXPECT_TRUE(log.Contains(Level::Warning, c.warning)) << lines;
    EXPECT_TRUE(c.holds(s)) << lines;
  }
}

TEST(AdsSettingsTest, NumbersOutOfRangeKeepTheirDefaults) {
  engine::log::Capture log;
  const ads::AdsSettings s =
      ads::ParseAdsSettings(R"({"local": {"loadDelay": -1, "countdown": "long", "rewardType": 4}})", kFile);
  // The values are compared with a fresh AdsSettings, so a changed default needs no change here.
  // The message with "keeping 1.5" below is the exception, as it spells out the default load
  // delay.
  EXPECT_FLOAT_EQ(s.loadDelay, ads::AdsSettings{}.loadDelay);
  EXPECT_FLOAT_EQ(s.countdown, ads::AdsSettings{}.countdown);
  EXPECT_EQ(s.rewardType, ads::AdsSettings{}.rewardType);
  EXPECT_TRUE(log.Contains(Level::Warning, "\"local.loadDelay\" is not a number from 0 to 600; keeping 1.5"));
  EXPECT_TRUE(log.Contains(Level::Warning, "\"local.countdown\" is not a number"));
  EXPECT_TRUE(log.Contains(Level::Warning, "\"local.rewardType\" is not text"));
}

TEST(AdsSettingsTest, AMissingFileWarnsAndNeverFills) {
  const testing_support::TempDir folder("ko_ads_noassets_");
  const fs::path& empty = folder.Path();
  engine::log::Capture log;
  auto saved = engine::files::AssetRoots();
  // The new temporary folder is the only root, so the lookup has nowhere else to find the file.
  engine::files::SetAssetRoots({empty});
  const ads::AdsSettings s = ads::LoadAdsSettings();
  engine::files::SetAssetRoots(saved);
  EXPECT_TRUE(log.Contains(Level::Warning, "ads/ads.json: not found in any asset folder; no ad will fill"));
  EXPECT_FALSE(FillsAnything(s));
  EXPECT_TRUE(s.appId.empty());
}

// Whatever stands where the deployment settings should be, the game reports
// it with the file and the reason and runs without ads.
TEST(AdsSettingsTest, AHostileFileInPlaceOfTheSettingsIsReportedAndNoAdFills) {
  using testing_support::Hostile;
  for (Hostile kind : testing_support::kHostileCases) {
    SCOPED_TRACE(testing_support::HostileName(kind));
    engine::log::Capture log;
    // Declared outside the inner block so that the settings outlast the hostile asset, which is
    // needed only during the load.
    ads::AdsSettings s;
    {
      testing_support::HostileAsset asset("ads/ads.json", kind);
      s = ads::LoadAdsSettings();
    }
    EXPECT_FALSE(FillsAnything(s));
    EXPECT_TRUE(s.appId.empty());
    // An empty file is read without trouble and fails only as JSON, so its reason is the parser's
    // and not the one HostileReason gives.
    const char* reason = kind == Hostile::Empty ? "is not valid JSON" : testing_support::HostileReason(kind);
    bool found = false;
    // The level, the file name, the reason and the consequence must all stand in one line.
    // Separate Contains calls would also accept them spread over several warnings.
    for (const auto& l : log.Lines())
      found = found || (l.level == Level::Warning && l.text.find("ads/ads.json") != std::string::npos &&
                        l.text.find(reason) != std::string::npos && l.text.find("no ad will fill") != std::string::npos);
    // An empty log is one of the ways this check fails, so back() must not be called without
    // looking first.
    EXPECT_TRUE(found) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  engine::log::Capture log;
  // This file is well-formed and only its numbers are bad: 1e300 is a legal JSON number but far
  // above 600 and beyond the range of a float, and -1 lies below the smallest countdown of 0.5.
  testing_support::HostileAsset asset("ads/ads.json", Hostile::Text,
                                      R"({"appId": "a", "local": {"loadDelay": 1e300, "countdown": -1}})");
  const ads::AdsSettings s = ads::LoadAdsSettings();
  EXPECT_FLOAT_EQ(s.loadDelay, ads::AdsSettings{}.loadDelay);
  EXPECT_FLOAT_EQ(s.countdown, ads::AdsSettings{}.countdown);
  EXPECT_TRUE(log.Contains(Level::Warning, "\"local.loadDelay\" is not a number from 0 to 600"));
}

TEST(AdsSettingsTest, AFacadeOverLocalClientsWithMalformedSettingsRunsWithoutAds) {
  engine::log::Capture log;
  ads::ResetClients();
  // The settings are in place before the façade is created, so it never meets those of an earlier
  // test.
  ads::SetSharedAdsSettings(ads::ParseAdsSettings("{ not json", kFile));
  {
    // The world lives in its own block so that the façade is gone before the clients and settings
    // are reset below.
    engine::World world;
    auto& facade = world.CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
    // 600 frames of a sixtieth are ten seconds, well past the default load delay of 1.5, so an ad
    // that could fill would have done so by now.
    for (int i = 0; i < 600; ++i) world.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(facade.CheckAdsAlive(ads::AdKind::Interstitial));
    EXPECT_FALSE(facade.CheckAdsAlive(ads::AdKind::RewardedVideo));
    // The ads are asked for although none is ready, since the game may do the same; neither a
    // screen nor a banner object may come of it.
    facade.ShowBanner();
    facade.ShowInterstitial();
    facade.ShowVideoRewarded();
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ads::LocalAdScreen::Showing(), nullptr);
    EXPECT_EQ(world.Find("AdBanner"), nullptr);
  }
  EXPECT_TRUE(log.Contains(Level::Warning, "no application identifier is set"));
  EXPECT_TRUE(log.Contains(Level::Warning, "no game identifier is set"));
  ads::ResetClients();
  ads::ResetSharedAdsSettings();
}

}  // namespace
}  // namespace ads_test
