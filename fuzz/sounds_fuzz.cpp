// Fuzz target: the sound list reader on arbitrary text, then the lookup the
// players make for every name the game plays. Bad data may only be logged,
// and every sound read keeps its volume and pitch inside the designer's
// ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "audio/sound_catalogue.h"
#include "audio/sound_lookup.h"
#include "engine/platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetHook([](engine::log::Level, std::string_view) {}, /*quiet=*/true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::vector<audio::Sound> sounds = audio::ReadSoundsText(text, audio::kSoundsFile, /*loadClips=*/false);
  for (const audio::Sound& s : sounds)
    if (!(s.volume >= 0 && s.volume <= 1 && s.pitch >= 0.5f && s.pitch <= 1.5f)) std::abort();
  for (const char* name : {"ButtonSound1", "ButtonSound2", "Coin", "GetCoin", "ThemeSound", "HitAttack1", "HitAttack8"})
    audio::FindSound(sounds, name);
  return 0;
}
