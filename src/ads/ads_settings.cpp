#include "ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace ads {

namespace {

using Json = nlohmann::json;

void Warn(std::string_view file, std::string_view what) {
  engine::log::Warning(std::string(file) + ": " + std::string(what));
}

void ReadText(const Json& obj, std::string_view file, const char* key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    Warn(file, std::string("\"") + key + "\" is missing; ads of this kind will not fill");
    return;
  }
  if (!it->is_string()) {
    Warn(file, std::string("\"") + key + "\" is not text; ads of this kind will not fill");
    return;
  }
  out = it->get<std::string>();
}

void ReadFlag(const Json& obj, std::string_view file, const char* key, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;  // left out: no fill
  if (!it->is_boolean()) {
    Warn(file, std::string("\"local.fill.") + key + "\" is not true or false; it stays off");
    return;
  }
  out = it->get<bool>();
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

template <class T>
void ReadNumber(const Json& obj, std::string_view file, const char* key, T& out, double min, double max) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_number() || it->get<double>() < min || it->get<double>() > max) {
    Warn(file, std::string("\"local.") + key + "\" is not a number from " + Num(min) + " to " + Num(max) +
                   "; keeping " + Num(static_cast<double>(out)));
    return;
  }
  out = static_cast<T>(it->get<double>());
}

std::optional<AdsSettings>& Shared() {
  static std::optional<AdsSettings> shared;
  return shared;
}

}  // namespace

AdsSettings ParseAdsSettings(std::string_view text, std::string_view file) {
  AdsSettings settings;
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Warn(file, "is not valid JSON; no ad will fill");
    return settings;
  }
  if (!root.is_object()) {
    Warn(file, "is not a JSON object; no ad will fill");
    return settings;
  }
  ReadText(root, file, "appId", settings.appId);
  ReadText(root, file, "idBanner", settings.idBanner);
  ReadText(root, file, "idVideoImage", settings.idVideoImage);
  ReadText(root, file, "idVideoReward", settings.idVideoReward);
  ReadText(root, file, "fallbackGameID", settings.fallbackGameID);

  auto local = root.find("local");
  if (local == root.end()) return settings;  // a real network's deployment needs no local part
  if (!local->is_object()) {
    Warn(file, "\"local\" is not an object; the local clients will not fill");
    return settings;
  }
  ReadNumber(*local, file, "loadDelay", settings.loadDelay, 0.0, 600.0);
  ReadNumber(*local, file, "countdown", settings.countdown, 0.5, 600.0);
  ReadNumber(*local, file, "rewardAmount", settings.rewardAmount, 0.0, 1e9);
  if (auto type = local->find("rewardType"); type != local->end()) {
    if (type->is_string())
      settings.rewardType = type->get<std::string>();
    else
      Warn(file, "\"local.rewardType\" is not text; keeping \"" + settings.rewardType + "\"");
  }
  auto fill = local->find("fill");
  if (fill == local->end()) return settings;
  if (!fill->is_object()) {
    Warn(file, "\"local.fill\" is not an object; the local clients will not fill");
    return settings;
  }
  ReadFlag(*fill, file, "banner", settings.fill.banner);
  ReadFlag(*fill, file, "interstitial", settings.fill.interstitial);
  ReadFlag(*fill, file, "rewarded", settings.fill.rewarded);
  ReadFlag(*fill, file, "video", settings.fill.video);
  ReadFlag(*fill, file, "rewardedVideo", settings.fill.rewardedVideo);
  return settings;
}

AdsSettings LoadAdsSettings() {
  auto path = engine::files::FindAsset(std::string(kAdsSettingsFile));
  if (!path) {
    Warn(kAdsSettingsFile, "not found in any asset folder; no ad will fill");
    return {};
  }
  std::string error;
  auto text = engine::files::ReadText(*path, &error);
  if (!text) {
    Warn(kAdsSettingsFile, "cannot be read (" + error + "); no ad will fill");
    return {};
  }
  return ParseAdsSettings(*text, kAdsSettingsFile);
}

const AdsSettings& SharedAdsSettings() {
  auto& shared = Shared();
  if (!shared) shared = LoadAdsSettings();
  return *shared;
}

void ResetSharedAdsSettings() { Shared().reset(); }

void SetSharedAdsSettings(AdsSettings settings) { Shared() = std::move(settings); }

}  // namespace ads
