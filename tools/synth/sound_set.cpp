#include "synth/sound_set.h"

#include <array>

#include "synth/buttons.h"
#include "synth/chimes.h"
#include "synth/hits.h"
#include "synth/ogg_vorbis.h"
#include "synth/theme.h"

namespace synth {
namespace {

Clip Theme() { return RenderTheme(); }

template <int N>
Clip Hit() {
  return RenderHit(HitRecipes()[N - 1]);
}

constexpr std::array<SoundRecipe, 13> kSounds = {{
    {"ButtonSound1", RenderButtonPop},
    {"ButtonSound2", RenderButtonTick},
    {"Coin", RenderCoin},
    {"GetCoin", RenderGetCoin, SoundFormat::OggVorbis},
    {"HitAttack1", Hit<1>},
    {"HitAttack2", Hit<2>},
    {"HitAttack3", Hit<3>},
    {"HitAttack4", Hit<4>},
    {"HitAttack5", Hit<5>},
    {"HitAttack6", Hit<6>},
    {"HitAttack7", Hit<7>},
    {"HitAttack8", Hit<8>},
    {"ThemeSound", Theme, SoundFormat::OggVorbis},
}};

}  // namespace

std::span<const SoundRecipe> AllSounds() { return kSounds; }

std::string FileName(const SoundRecipe& sound) {
  return std::string(sound.name) + (sound.format == SoundFormat::OggVorbis ? ".ogg" : ".wav");
}

std::vector<std::uint8_t> EncodeFile(const SoundRecipe& sound, const Pcm16& pcm, std::string* error) {
  if (sound.format == SoundFormat::OggVorbis) return EncodeOggVorbis(pcm, kMusicQuality, error);
  return EncodeWav(pcm);
}

}  // namespace synth
