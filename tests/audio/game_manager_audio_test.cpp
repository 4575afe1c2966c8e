// The per-sound player: one source per sound set from it, play, pause and
// volume by name, the music switch and the one-player-per-run rule.
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace audio_test {
namespace {

using GameManagerAudioTest = AudioFixture;

TEST_F(GameManagerAudioTest, WakingGivesEverySoundItsOwnSourceAndPlaysNothing) {
  auto& player = AddPlayer<audio::GameManagerAudio>(TestSounds());
  std::vector<engine::AudioSource*> onObject;
  player.Object().GetComponents(onObject);
  // Stops the test on a mismatch, since the loop indexes both lists by the sounds' count.
  ASSERT_EQ(onObject.size(), player.sounds.size());
  for (std::size_t i = 0; i < player.sounds.size(); ++i) {
    const audio::Sound& s = player.sounds[i];
    SCOPED_TRACE(s.name);
    // The pairing goes by position: the object's n-th source belongs to the n-th sound of the
    // list.
    ASSERT_EQ(s.source.Get(), onObject[i]);
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_FLOAT_EQ(s.source->volume, s.volume);
    EXPECT_FLOAT_EQ(s.source->pitch, s.pitch);
    EXPECT_EQ(s.source->loop, s.loop);
    EXPECT_FALSE(s.source->IsPlaying());
  }
}

// A sound is found by text its name contains, in list order, so "Coin" reaches "GetCoin" at index
// 0 and the sound really named "Coin" is never touched. Reordering TestSounds would change what
// these calls hit.
TEST_F(GameManagerAudioTest, PlayPauseAndVolumeReachTheFirstMatchingSound) {
  auto& player = AddPlayer<audio::GameManagerAudio>(TestSounds());
  const audio::Sound& getCoin = player.sounds[0];
  const audio::Sound& coin = player.sounds[1];
  EXPECT_FLOAT_EQ(player.DefaultValue("Coin"), 0.8f);  // GetCoin's, it stands first
  player.ControlVolum("Coin", 0.25f);
  EXPECT_FLOAT_EQ(getCoin.source->volume, 0.25f);
  EXPECT_FLOAT_EQ(coin.source->volume, 0.65f);
  // DefaultValue follows ControlVolum: it now answers 0.25, not the 0.8 the sound was set up with.
  EXPECT_FLOAT_EQ(player.DefaultValue("GetCoin"), 0.25f);

  player.Play("Coin");
  EXPECT_TRUE(getCoin.source->IsPlaying());
  EXPECT_FALSE(coin.source->IsPlaying());
  // Half of GetCoin's 0.5 s clip, so the source is still playing when the pause comes.
  Seconds(0.25f);
  player.Pause("Coin");
  EXPECT_FALSE(getCoin.source->IsPlaying());
  EXPECT_TRUE(getCoin.source->IsPaused());
  player.Play("GetCoin");  // from the start again
  EXPECT_TRUE(getCoin.source->IsPlaying());
  // A resumed source would stand near 0.25 s; a time under 0.05 s shows that Play rewound it.
  EXPECT_LT(getCoin.source->Time(), 0.05f);
}

TEST_F(GameManagerAudioTest, MissingNamesWarnAndAnswerZero) {
  auto& player = AddPlayer<audio::GameManagerAudio>(TestSounds());
  player.Play("Door");
  player.Pause("Door");
  player.ControlVolum("Door", 0.1f);
  EXPECT_EQ(player.DefaultValue("Door"), 0.0f);
  // One warning for each of the four calls above, DefaultValue included.
  EXPECT_EQ(log.Count(engine::log::Level::Warning, "Sound: DoorMissing"), 4);
  for (const audio::Sound& s : player.sounds) {
    EXPECT_FALSE(s.source->IsPlaying()) << s.name;
    EXPECT_FLOAT_EQ(s.source->volume, s.volume) << s.name;
  }
}

TEST_F(GameManagerAudioTest, WithMusicOffOnlyMusicSoundsStayQuiet) {
  auto& player = AddPlayer<audio::GameManagerAudio>(TestSounds());
  // Set after the player has woken, so the switch has to be looked up at Play and not remembered
  // from waking.
  engine::SettingsStore::Get().SetInt("music", 0);
  player.Play("ThemeSound");
  player.Play("HitAttack1");
  EXPECT_FALSE(player.sounds[3].source->IsPlaying());
  EXPECT_TRUE(player.sounds[2].source->IsPlaying());
  engine::SettingsStore::Get().SetInt("music", 1);
  player.Play("ThemeSound");
  EXPECT_TRUE(player.sounds[3].source->IsPlaying());
}

TEST_F(GameManagerAudioTest, ALaterCopyDestroysItsObject) {
  auto& first = AddPlayer<audio::GameManagerAudio>(TestSounds(), 0, "First");
  auto& second = AddPlayer<audio::GameManagerAudio>(TestSounds(), 0, "Second");
  EXPECT_TRUE(first.Object().IsPersistent());
  // The copy is only marked here; its object still exists until a frame runs, which is why its
  // sounds can be read on the next line.
  EXPECT_TRUE(second.Object().IsBeingDestroyed());
  EXPECT_FALSE(second.sounds[0].source);  // it made no sources
  // Runs exactly one frame, which removes the marked object. The reference "second" must not be
  // used from here on.
  Seconds(kStep);
  EXPECT_EQ(audio::GameManagerAudio::Instance(), &first);
  EXPECT_EQ(world->Find("Second"), nullptr);
}

}  // namespace
}  // namespace audio_test
