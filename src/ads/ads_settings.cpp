/*
 * Turns the settings JSON into an AdsSettings that starts from the struct's defaults, where a
 * field is overwritten only once its entry has the right type and range. LoadAdsSettings reads the
 * asset and hands the text to ParseAdsSettings, which works through the top level, then "local",
 * then "local.fill", and returns early where a level is absent or not an object. The byte offset
 * of each nested object goes along, so that warnings name the right occurrence of a key. The
 * result is kept in one static optional for the run.
 */
#include "ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/json_text.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace ads {

namespace {

using Json = nlohmann::json;

// The settings file holds a handful of identifiers and numbers.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

// One reading of the file: its text, for positions, and its name, for messages.
struct Reading {
  // Both are views, so the text and the name must outlive the Reading; it exists only within one
  // ParseAdsSettings call.
  std::string_view text, file;

  void Warn(std::string_view what) const { engine::log::Warning(std::string(file) + ": " + std::string(what)); }
  // A warning about `key` (first found as a key at or after byte `from`),
  // with its line and column.
  void WarnAt(std::string_view key, std::size_t from, std::string_view what) const {
    const auto where = engine::json_text::KeyPosition(text, key, from);
    engine::log::Warning(std::string(file) + ": " + engine::json_text::Where(where) + std::string(what));
  }
  // Where the object under `key` begins (at or after `from`), for finding its keys.
  std::size_t Inside(std::string_view key, std::size_t from) const {
    // A line of 0 is taken as "key not located"; the search start then stays at `from`, which
    // covers more text.
    const auto where = engine::json_text::KeyPosition(text, key, from);
    return where.line ? where.offset : from;
  }
  // Reports every key of `obj` that is not in `known`, as a likely misspelling.
  void UnknownKeys(const Json& obj, std::initializer_list<const char*> known, std::string_view prefix,
                   std::size_t from) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (!found)
        WarnAt(it.key(), from, "unknown key \"" + std::string(prefix) + it.key() + "\" is ignored (misspelt?)");
    }
  }
};

// Missing, non-text and empty values all leave `out` empty, since that is its default, and differ
// only in the warning. A missing key has no place in the text, so it is reported without line and
// column.
void ReadText(const Json& obj, const Reading& r, const char* key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    r.Warn(std::string("\"") + key + "\" is missing; ads of this kind will not fill");
    return;
  }
  if (!it->is_string()) {
    r.WarnAt(key, 0, std::string("\"") + key + "\" is not text; ads of this kind will not fill");
    return;
  }
  out = it->get<std::string>();
  if (out.empty()) r.WarnAt(key, 0, std::string("\"") + key + "\" is empty; ads of this kind will not fill");
}

// Only JSON booleans count: 1 or "true" in quotes gets the warning and leaves the fill off.
void ReadFlag(const Json& obj, const Reading& r, std::size_t from, const char* key, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;  // left out: no fill
  if (!it->is_boolean()) {
    r.WarnAt(key, from, std::string("\"local.fill.") + key + "\" is not true or false; it stays off");
    return;
  }
  out = it->get<bool>();
}

// Keeps the bounds short in messages: 600.0 becomes "600" and 1e9 becomes "1e+09".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

template <class T>
void ReadNumber(const Json& obj, const Reading& r, std::size_t from, const char* key, T& out, double min,
                double max) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // The type is tested first because get<double> throws on a value that is not a number. Both
  // bounds are allowed: for "countdown", 0.5 and 600 pass, while 0.4 is refused with "not a number
  // from 0.5 to 600; keeping 5". Written as a negated "within range", the test would refuse a NaN
  // too.
  if (!it->is_number() || !(it->get<double>() >= min && it->get<double>() <= max)) {
    r.WarnAt(key, from,
             std::string("\"local.") + key + "\" is not a number from " + Num(min) + " to " + Num(max) + "; keeping " +
                 Num(static_cast<double>(out)));
    return;
  }
  // Narrows to float for the two durations; the range check above has already kept the value well
  // within what a float holds.
  out = static_cast<T>(it->get<double>());
}

std::optional<AdsSettings>& Shared() {
  static std::optional<AdsSettings> shared;
  return shared;
}

}  // namespace

AdsSettings ParseAdsSettings(std::string_view text, std::string_view file) {
  AdsSettings settings;
  const Reading r{text, file};
  std::string syntax;
  const auto parsed = engine::json_text::Parse(text, &syntax);
  if (!parsed) {
    r.Warn("is not valid JSON; no ad will fill (" + syntax + ")");
    return settings;
  }
  const Json& root = *parsed;
  if (!root.is_object()) {
    r.Warn("is not a JSON object; no ad will fill");
    return settings;
  }
  r.UnknownKeys(root, {"appId", "idBanner", "idVideoImage", "idVideoReward", "fallbackGameID", "local"}, "", 0);
  ReadText(root, r, "appId", settings.appId);
  ReadText(root, r, "idBanner", settings.idBanner);
  ReadText(root, r, "idVideoImage", settings.idVideoImage);
  ReadText(root, r, "idVideoReward", settings.idVideoReward);
  ReadText(root, r, "fallbackGameID", settings.fallbackGameID);

  auto local = root.find("local");
  if (local == root.end()) return settings;  // a real network's deployment needs no local part
  if (!local->is_object()) {
    r.WarnAt("local", 0, "\"local\" is not an object; the local clients will not fill");
    return settings;
  }
  // Searching from here skips equal names earlier in the text: with a stray top-level "countdown"
  // ahead of "local", a bad "local.countdown" is still reported at its own line.
  const std::size_t inLocal = r.Inside("local", 0);
  r.UnknownKeys(*local, {"loadDelay", "countdown", "rewardType", "rewardAmount", "fill"}, "local.", inLocal);
  ReadNumber(*local, r, inLocal, "loadDelay", settings.loadDelay, 0.0, 600.0);
  ReadNumber(*local, r, inLocal, "countdown", settings.countdown, 0.5, 600.0);
  ReadNumber(*local, r, inLocal, "rewardAmount", settings.rewardAmount, 0.0, 1e9);
  if (auto type = local->find("rewardType"); type != local->end()) {
    if (type->is_string())
      settings.rewardType = type->get<std::string>();
    else
      r.WarnAt("rewardType", inLocal, "\"local.rewardType\" is not text; keeping \"" + settings.rewardType + "\"");
  }
  auto fill = local->find("fill");
  if (fill == local->end()) return settings;
  if (!fill->is_object()) {
    r.WarnAt("fill", inLocal, "\"local.fill\" is not an object; the local clients will not fill");
    return settings;
  }
  // Starts from inLocal, not from 0, so that a "fill" key ahead of "local" is not mistaken for
  // this one.
  const std::size_t inFill = r.Inside("fill", inLocal);
  r.UnknownKeys(*fill, {"banner", "interstitial", "rewarded", "video", "rewardedVideo"}, "local.fill.", inFill);
  ReadFlag(*fill, r, inFill, "banner", settings.fill.banner);
  ReadFlag(*fill, r, inFill, "interstitial", settings.fill.interstitial);
  ReadFlag(*fill, r, inFill, "rewarded", settings.fill.rewarded);
  ReadFlag(*fill, r, inFill, "video", settings.fill.video);
  ReadFlag(*fill, r, inFill, "rewardedVideo", settings.fill.rewardedVideo);
  return settings;
}

AdsSettings LoadAdsSettings() {
  const engine::files::FileText read = engine::files::ReadAssetText(std::string(kAdsSettingsFile), kMaxFileBytes);
  // Told apart from the other read failures so that the warning can say that no asset folder has
  // the file.
  if (read.fault == engine::files::ReadFault::NotFound) {
    engine::log::Warning(std::string(kAdsSettingsFile) + ": not found in any asset folder; no ad will fill");
    return {};
  }
  if (!read) {
    engine::log::Warning(std::string(kAdsSettingsFile) + ": cannot be read (" + read.message + "); no ad will fill");
    return {};
  }
  return ParseAdsSettings(read.text, kAdsSettingsFile);
}

const AdsSettings& SharedAdsSettings() {
  auto& shared = Shared();
  // A failed load stores the defaults too, so the file is not tried again, nor its warnings
  // repeated, until a reset. The returned reference points into the optional and ends with
  // ResetSharedAdsSettings.
  if (!shared) shared = LoadAdsSettings();
  return *shared;
}

void ResetSharedAdsSettings() { Shared().reset(); }

// A façade that already exists keeps the identifiers it copied in its constructor.
void SetSharedAdsSettings(AdsSettings settings) { Shared() = std::move(settings); }

}  // namespace ads
