// Every build must write the same bytes: the synthesiser draws its noise from
// its own seeded generator and reads no clock.

#include <gtest/gtest.h>

#include <string>

#include "rendered_sounds.h"
#include "synth/sound_set.h"
#include "synth/wav.h"

namespace {

TEST(Determinism, RenderingTwiceGivesIdenticalBytes) {
  for (const synth::SoundRecipe& sound : synth::AllSounds()) {
    SCOPED_TRACE(std::string(sound.name));
    const auto again = synth::EncodeWav(synth::Quantise(sound.render()));
    EXPECT_TRUE(again == synth_test::RenderedWavs().at(std::string(sound.name)));
  }
}

TEST(Determinism, SoundsDifferFromEachOther) {
  // A renderer that ignored its recipe would pass the test above.
  const auto& wavs = synth_test::RenderedWavs();
  for (auto a = wavs.begin(); a != wavs.end(); ++a) {
    for (auto b = std::next(a); b != wavs.end(); ++b) {
      EXPECT_FALSE(a->second == b->second) << a->first << " and " << b->first << " are the same file";
    }
  }
}

}  // namespace
