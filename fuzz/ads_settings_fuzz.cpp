// Fuzz target: the deployment settings reader on arbitrary text. Bad data may
// only be logged; the numbers it accepts stay inside their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/ads_settings.h"
#include "engine/platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetHook([](engine::log::Level, std::string_view) {}, /*quiet=*/true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const ads::AdsSettings s = ads::ParseAdsSettings(text, ads::kAdsSettingsFile);
  if (!(s.loadDelay >= 0 && s.loadDelay <= 600 && s.countdown >= 0.5f && s.countdown <= 600 && s.rewardAmount >= 0 &&
        s.rewardAmount <= 1e9))
    std::abort();
  return 0;
}
