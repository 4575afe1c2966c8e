/*
 * Ties each sound name to its render function and storage format, and turns rendered samples into
 * file bytes. The caller walks AllSounds, renders and quantises each entry, then passes the
 * samples to EncodeFile and names the file with FileName.
 */
#include "synth/sound_set.h"

#include <array>

#include "synth/buttons.h"
#include "synth/chimes.h"
#include "synth/hits.h"
#include "synth/ogg_vorbis.h"
#include "synth/theme.h"

namespace synth {
namespace {

// RenderTheme takes a pass count, so its address does not fit the render pointer; this wrapper
// does.
Clip Theme() { return RenderTheme(); }

// N counts from 1 like the sound names, the recipes from 0.
template <int N>
Clip Hit() {
  return RenderHit(HitRecipes()[N - 1]);
}

constexpr std::array<SoundRecipe, 13> kSounds = {{
    {"ButtonSound1", RenderButtonPop},
    {"ButtonSound2", RenderButtonTick},
    {"Coin", RenderCoin, SoundFormat::OggVorbis, kEffectQuality},
    {"GetCoin", RenderGetCoin, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack1", Hit<1>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack2", Hit<2>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack3", Hit<3>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack4", Hit<4>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack5", Hit<5>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack6", Hit<6>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack7", Hit<7>, SoundFormat::OggVorbis, kEffectQuality},
    {"HitAttack8", Hit<8>, SoundFormat::OggVorbis, kEffectQuality},
    {"ThemeSound", Theme, SoundFormat::OggVorbisLoop, kMusicQuality},
}};

}  // namespace

std::span<const SoundRecipe> AllSounds() { return kSounds; }

std::string FileName(const SoundRecipe& sound) {
  return std::string(sound.name) + (sound.format == SoundFormat::Wav ? ".wav" : ".ogg");
}

std::vector<std::uint8_t> EncodeFile(const SoundRecipe& sound, const Pcm16& pcm, std::string* error) {
  if (sound.format == SoundFormat::OggVorbisLoop) return EncodeOggVorbis(pcm, sound.quality, error);
  if (sound.format == SoundFormat::OggVorbis) {
    // Padding needs a copy, as the input is const. Empty input would come out as 256 silent
    // samples, so the check for an empty clip belongs before this call.
    Pcm16 padded = pcm;
    padded.samples.insert(padded.samples.begin(), kEffectPadSamples, std::int16_t{0});
    padded.samples.insert(padded.samples.end(), kEffectPadSamples, std::int16_t{0});
    return EncodeOggVorbis(padded, sound.quality, error);
  }
  return EncodeWav(pcm);
}

}  // namespace synth
