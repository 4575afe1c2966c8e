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
    const auto again = synth::EncodeFile(sound, synth::Quantise(sound.render()));
    EXPECT_TRUE(again == synth_test::RenderedFile(std::string(sound.name)));
  }
}

TEST(Determinism, SoundsDifferFromEachOther) {
  // A renderer that ignored its recipe would pass the test above.
  const auto sounds = synth::AllSounds();
  for (std::size_t a = 0; a < sounds.size(); ++a) {
    for (std::size_t b = a + 1; b < sounds.size(); ++b) {
      EXPECT_FALSE(synth_test::RenderedFile(std::string(sounds[a].name)) ==
                   synth_test::RenderedFile(std::string(sounds[b].name)))
          << sounds[a].name << " and " << sounds[b].name << " are the same file";
    }
  }
}

}  // namespace
