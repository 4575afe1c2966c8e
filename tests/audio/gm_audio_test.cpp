// The pooled player: lookup, the music switch, the pool search, loops and
// their records, the settings keys and the one-player-per-run rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"

namespace audio_test {
namespace {

using GMAudioTest = AudioFixture;

// Which pool sources play, in pool order.
std::vector<bool> Busy(const audio::GMAudio& player) {
  std::vector<bool> busy;
  for (const auto& s : player.listEffSource) busy.push_back(s->IsPlaying());
  return busy;
}

// Each loop record as "name@index": the text that Play was asked for, and the place in
// listEffSource of the source playing it.
std::vector<std::string> LoopNames(const audio::GMAudio& player) {
  std::vector<std::string> names;
  for (const auto& l : player.listCurrentLoop) names.push_back(l.name + "@" + std::to_string(l.index));
  return names;
}

// The pool's size comes from numInstantEffect and not from the sounds: four sources serve five
// sounds.
TEST_F(GMAudioTest, WakingMakesThePoolAndCreatesTheSettingsKeys) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds(), 4);
  ASSERT_EQ(player.listEffSource.size(), 4u);
  std::vector<engine::AudioSource*> onObject;
  player.Object().GetComponents(onObject);
  EXPECT_EQ(onObject.size(), 4u);
  EXPECT_EQ(Busy(player), std::vector<bool>(4, false));
  auto& store = engine::SettingsStore::Get();
  // The fallback of -1 tells a key that was created with 1 from one that is missing.
  EXPECT_EQ(store.GetInt("sound", -1), 1);
  EXPECT_EQ(store.GetInt("music", -1), 1);
}

TEST_F(GMAudioTest, SettingsKeysThatExistAreLeftAlone) {
  // Both keys must be written before AddPlayer, because waking is what fills in missing ones.
  engine::SettingsStore::Get().SetInt("music", 0);
  engine::SettingsStore::Get().SetInt("sound", 0);
  AddPlayer<audio::GMAudio>(TestSounds());
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("music", -1), 0);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("sound", -1), 0);
}

TEST_F(GMAudioTest, MissingNamesWarnAndChangeNothing) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds());
  player.Play("ThemeSound");
  // Drops whatever was logged so far, so that the two lines counted below come from Play and Stop
  // alone.
  log.Clear();
  player.Play("Door");
  player.Stop("Door");
  EXPECT_EQ(log.Count(engine::log::Level::Warning, "Sound: DoorMissing"), 2);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Sound: DoorMissing");  // no space before "Missing"
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, false, false}));
  // Still 1, as the theme's Play left it when it took source 0: a name that isn't found doesn't
  // use up a turn.
  EXPECT_EQ(player.indexEffect, 1);
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("ThemeSound@0"));
}

TEST_F(GMAudioTest, TheFirstSoundContainingTheTextPlaysWithItsSettings) {
  struct Case {
    const char* asked;
    const char* clip;  // of the sound that plays
    float volume, pitch;
  };
  const Case cases[] = {
      {"Coin", "GetCoin", 0.8f, 1.0f},  // "GetCoin" stands first and contains "Coin"
      {"GetCoin", "GetCoin", 0.8f, 1.0f},
      {"Hit", "HitAttack1", 0.75f, 1.2f},
      {"HitAttack1", "HitAttack1", 0.75f, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Each case needs a fresh world: a second player beside a living one would remove itself, and
    // source 0 must be free for the sound asked. The fixture's own steps are called by hand, and
    // the last SetUp here is matched by the TearDown that the framework runs after the test.
    TearDown();
    SetUp();
    auto& player = AddPlayer<audio::GMAudio>(TestSounds());
    player.Play(c.asked);
    engine::AudioSource& s = *player.listEffSource[0];
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.clip->Name(), c.clip);
    EXPECT_FLOAT_EQ(s.volume, c.volume);
    EXPECT_FLOAT_EQ(s.pitch, c.pitch);
    EXPECT_FALSE(s.loop);
  }
}

TEST_F(GMAudioTest, WithMusicOffOnlyMusicSoundsStayQuiet) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds());
  engine::SettingsStore::Get().SetInt("music", 0);
  player.Play("ThemeSound");
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(player.listCurrentLoop.empty());
  // A sound refused by the switch takes no source, leaves no loop record and doesn't move the
  // turn.
  EXPECT_EQ(player.indexEffect, 0);
  player.Play("HitAttack1");
  player.Play("Drum");  // a loop, but no music
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, false}));

  engine::SettingsStore::Get().SetInt("music", 1);  // read at every Play
  player.Play("ThemeSound");
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, true}));
  engine::SettingsStore::Get().SetInt("music", 0);  // does not stop what plays
  Seconds(0.5f);
  // Source 2 holds the theme, because the hit took source 0 and the drum source 1.
  EXPECT_TRUE(player.listEffSource[2]->IsPlaying());
}

// Play and Stop both find a sound by contained text, but the record keeps the text asked for,
// while Stop looks for a record with the sound's full name. A loop started as "Theme" is thus
// recorded under a name that Stop doesn't match.
TEST_F(GMAudioTest, LoopsAreStoppedByTheSoundsFullName) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds());
  player.Play("ThemeSound");
  player.Play("Theme");
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("ThemeSound@0", "Theme@1"));

  player.Stop("Theme");  // finds "ThemeSound", whose record is the first one
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(player.listEffSource[0]->loop);
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("Theme@1"));

  // Both calls resolve to "ThemeSound", whose only record went with the first Stop, so source 1
  // plays on.
  player.Stop("Theme");  // the record holds "Theme", not the sound's name
  player.Stop("ThemeSound");
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, true, false}));
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("Theme@1"));

  // Works from the records whatever their names, so it also reaches "Theme@1", which the calls by
  // name left playing.
  player.StopAllLoop();
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(player.listCurrentLoop.empty());
  EXPECT_TRUE(player.listEffSource[1]->loop);  // StopAllLoop leaves the flags
}

// Records are kept in the order the loops began and Stop takes the first match, so one call ends
// Drum@0 and leaves Drum@1.
TEST_F(GMAudioTest, TwoLoopsOfOneSoundAndOneStopStopsTheOlder) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds());
  player.Play("Drum");
  player.Play("Drum");
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("Drum@0", "Drum@1"));
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, false}));
  // Two and a half lengths of Drum's 1 s clip.
  Seconds(2.5f);  // loops outlast their clip
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, false}));
  player.Stop("Drum");
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, true, false}));
  EXPECT_THAT(LoopNames(player), ::testing::ElementsAre("Drum@1"));
}

TEST_F(GMAudioTest, APoolOfThreeWithTwoBusySourcesGivesTheThird) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds(), 3);
  player.Play("Drum");
  player.Play("ThemeSound");
  // The two loops had moved the turn on to 2. Setting it back to 0 makes the search step over busy
  // sources 0 and 1 before it finds source 2.
  player.indexEffect = 0;  // points at a busy source
  player.Play("HitAttack1");
  EXPECT_EQ(player.listEffSource[2]->clip->Name(), "HitAttack1");
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(player.indexEffect, 0);  // after the third comes the first again

  // All busy: the new sound is dropped after one pass; nothing is cut off.
  player.Play("Coin");
  // Had "Coin" been given a source, that source's clip would now be "GetCoin".
  EXPECT_EQ(player.listEffSource[0]->clip->Name(), "Drum");
  EXPECT_EQ(player.listEffSource[1]->clip->Name(), "ThemeSound");
  EXPECT_EQ(player.listEffSource[2]->clip->Name(), "HitAttack1");
  // A full pass over three busy sources brings the turn back to where it started.
  EXPECT_EQ(player.indexEffect, 0);

  // Longer than HitAttack1's 0.2 s clip, while the drum and the theme loop on, so source 2 alone
  // becomes free.
  Seconds(0.3f);  // the hit has ended
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, true, false}));
  player.Play("Coin");
  EXPECT_EQ(player.listEffSource[2]->clip->Name(), "GetCoin");
  EXPECT_EQ(player.indexEffect, 0);
}

TEST_F(GMAudioTest, EffectsTakeTheSourcesInTurnFromIndexEffect) {
  auto& player = AddPlayer<audio::GMAudio>(TestSounds(), 3);
  // Moves the first turn off source 0, so that taking the first free source would give a different
  // result from going on from indexEffect.
  player.indexEffect = 1;
  player.Play("HitAttack1");
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, true, false}));
  Seconds(0.3f);
  player.Play("HitAttack1");  // source 1 is free again, but the turn is at 2
  EXPECT_EQ(Busy(player), (std::vector<bool>{false, false, true}));
  // The turn wrapped from 2 to 0, so source 0 is taken while source 2 still plays, and the turn
  // moves on to 1.
  player.Play("HitAttack1");
  EXPECT_EQ(Busy(player), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(player.indexEffect, 1);
}

TEST_F(GMAudioTest, OnePlayerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  // Static, so that the scene builder can use the list without capturing it, and so that the list
  // outlives this test along with the registered builder. It is filled by assignment below, which
  // gives a repeated run fresh sounds.
  static std::vector<audio::Sound> sounds;
  sounds = TestSounds();
  engine::World::RegisterScene("AudioTestScene", [](engine::World& w) {
    auto& player = w.CreateObject("GMAudio").AddComponent<audio::GMAudio>();
    player.sounds = sounds;
    player.numInstantEffect = 2;
    w.CreateObject("Scenery");
  });
  ASSERT_TRUE(world->LoadSceneNow("AudioTestScene"));
  audio::GMAudio* first = audio::GMAudio::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Object().IsPersistent());
  first->Play("ThemeSound");

  // Each load builds another GMAudio object beside the persistent one. The two frames after each
  // request let the load happen and the surplus copy go before the count below.
  for (int load = 0; load < 2; ++load) {
    world->LoadScene("AudioTestScene");
    Seconds(2 * kStep);
  }
  EXPECT_EQ(audio::GMAudio::Instance(), first);
  int players = 0;
  // Adds one for each object in the tree that carries a player, so a copy that stayed behind would
  // make it 2 or more.
  world->VisitTree([&](engine::GameObject& o) { players += o.GetComponent<audio::GMAudio>() != nullptr; });
  EXPECT_EQ(players, 1);
  EXPECT_TRUE(first->listEffSource[0]->IsPlaying());  // the music went on through the loads
  // The loop's record must survive along with the source, or a later Stop could no longer find the
  // music.
  EXPECT_THAT(LoopNames(*first), ::testing::ElementsAre("ThemeSound@0"));
}

}  // namespace
}  // namespace audio_test
