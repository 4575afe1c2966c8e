// The sound list as the game reads it: the real catalogue with its built
// clips, the lookup order the designer relies on, and bad data.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_catalogue.h"
#include "audio/sound_lookup.h"
#include "audio_fixture.h"
#include "support/hostile_asset.h"

namespace audio_test {
namespace {

// Points the asset folders at the game's real data, gets sound lists either from disk with
// LoadSounds or from a given text with ReadSoundsText, and judges both the returned list and the
// captured log. The loops over cases clear the log before each read, so a message left by one case
// cannot satisfy the next. The roots are a setting of the whole process: SetUp keeps the old ones
// in saved_ before replacing them, and TearDown puts them back before the base fixture is taken
// down. The last test plays the list through GMAudio instead of inspecting it.
class SoundCatalogueTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    saved_ = engine::files::AssetRoots();
    engine::files::SetAssetRoots({fs::path(KO_BINARY_DIR) / "assets", fs::path(KO_SOURCE_DIR) / "assets"});
  }
  void TearDown() override {
    engine::files::SetAssetRoots(saved_);
    AudioFixture::TearDown();
  }
  std::vector<fs::path> saved_;
};

TEST_F(SoundCatalogueTest, EveryNameTheGamePlaysMeetsItsOwnSoundFirst) {
  std::vector<audio::Sound> sounds = audio::LoadSounds();
  ASSERT_FALSE(sounds.empty());
  std::vector<std::string> asked = {"ButtonSound1", "ButtonSound2", "Coin", "GetCoin", "ThemeSound"};
  // Adds HitAttack1 to HitAttack8 to the five fixed names, so thirteen names are looked up.
  for (int n = 1; n <= 8; ++n) asked.push_back("HitAttack" + std::to_string(n));
  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    const audio::Sound* s = audio::FindSound(sounds, name);
    ASSERT_NE(s, nullptr);
    // A non-null result is not enough: a lookup that settled on some other entry would still
    // return a sound, and only the equal name rules that out.
    EXPECT_EQ(s->name, name);
    // Fatal, because the next line reads the duration through the clip.
    ASSERT_TRUE(s->clip) << "clip not loaded";
    EXPECT_GT(s->clip->Duration(), 0.02f);
    // ThemeSound must both loop and count as music; the other twelve names must do neither.
    EXPECT_EQ(s->loop, name == "ThemeSound");
    EXPECT_EQ(s->music, name == "ThemeSound");
    EXPECT_GE(s->volume, 0.0f);
    EXPECT_LE(s->volume, 1.0f);
    EXPECT_GE(s->pitch, 0.5f);
    EXPECT_LE(s->pitch, 1.5f);
  }
  EXPECT_FALSE(log.Contains(engine::log::Level::Error, "sounds.json"));
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "sounds.json"));
}

TEST_F(SoundCatalogueTest, BadDataIsReportedAndNeverStopsTheGame) {
  struct Case {
    const char* what;
    const char* text;
    // Empty where the text as a whole is refused. A single bad entry costs only itself: in the
    // third case the number 7 at index 0 is reported and the Coin after it is still read.
    std::vector<std::string> names;  // of the sounds read
    const char* error;               // a fragment of the error expected
  };
  const Case cases[] = {
      {"not JSON", "{\"sounds\": [", {}, "is not a JSON object"},
      {"no list", "{\"sound\": []}", {}, "has no list \"sounds\""},
      {"entry not an object", R"({"sounds": [7, {"name": "Coin", "clip": "x.wav"}]})", {"Coin"},
       "sounds[0] is not an object"},
      {"field of the wrong form", R"({"sounds": [{"name": "Coin", "clip": "x.wav", "volume": "loud"}]})", {"Coin"},
       "sounds[0] \"Coin\": field \"volume\" has the wrong form"},
      {"no clip", R"({"sounds": [{"name": "Coin"}]})", {"Coin"}, "sounds[0] \"Coin\": no \"clip\""},
      {"clip nowhere", R"({"sounds": [{"name": "Coin", "clip": "sounds/Nothing.wav"}]})", {"Coin"},
       "clip \"sounds/Nothing.wav\" is in no asset folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    std::vector<audio::Sound> sounds = audio::ReadSoundsText(c.text, "catalogue/sounds.json");
    std::vector<std::string> names;
    for (const auto& s : sounds) names.push_back(s.name);
    EXPECT_EQ(names, c.names);
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, c.error));
    // The name handed in beside the text has to come back in the log, since the text itself does
    // not tell which file it came from.
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "catalogue/sounds.json"));
    for (const auto& s : sounds) {
      EXPECT_FLOAT_EQ(s.volume, 0.7f);  // defaults kept
      EXPECT_FALSE(s.clip);
    }
  }
}

// Volume and pitch stay within the designer's ranges whatever the file
// says; unknown fields and keys are reported as likely misspellings.
TEST_F(SoundCatalogueTest, LevelsOutOfRangeAreClampedAndUnknownFieldsReported) {
  using engine::log::Level;
  const struct Case {
    const char* text;
    Level level;
    // Positions count from 1. In the last case the second line opens with two spaces, so the
    // second "clip" token fills columns 19 to 24, and the error is placed at its last character.
    const char* message;
    // Expected of each sound that was read; 0.7 and 1.0 stand where the file sets no usable level.
    // A pitch of 0.1 becomes 0.5 and leaves the volume at 0.7. When the list comes back empty
    // these two are not compared.
    float volume, pitch;
  } cases[] = {
      {R"({"sounds": [{"name": "Coin", "clip": "x.wav", "volume": 1.5}]})", Level::Error,
       "catalogue/sounds.json: sounds[0] \"Coin\": field \"volume\" 1.5 is out of range (0 to 1); 1 is used", 1.0f, 1.0f},
      {R"({"sounds": [{"name": "Coin", "clip": "x.wav", "volume": -2}]})", Level::Error,
       "field \"volume\" -2 is out of range (0 to 1); 0 is used", 0.0f, 1.0f},
      {R"({"sounds": [{"name": "Coin", "clip": "x.wav", "pitch": 0.1}]})", Level::Error,
       "field \"pitch\" 0.1 is out of range (0.5 to 1.5); 0.5 is used", 0.7f, 0.5f},
      {R"({"sounds": [{"name": "Coin", "clip": "x.wav", "pitch": 1e300}]})", Level::Error,
       "field \"pitch\" 1e+300 is out of range (0.5 to 1.5); 1.5 is used", 0.7f, 1.5f},
      {R"({"sounds": [{"name": "Coin", "clip": "x.wav", "volum": 0.2}]})", Level::Warning,
       "catalogue/sounds.json: sounds[0] \"Coin\": unknown field \"volum\" is ignored (misspelt?)", 0.7f, 1.0f},
      {"{\"sounds\": [],\n \"sound\": []}", Level::Warning,
       "catalogue/sounds.json: line 2, column 2: unknown key \"sound\" is ignored", 0.7f, 1.0f},
      {R"({"sounds": [{"name": "Coin", "clip": "/etc/passwd"}]})", Level::Error,
       "clip \"/etc/passwd\" must be a path inside the asset folders", 0.7f, 1.0f},
      {R"({"sounds": [{"name": "Coin", "clip": "sounds/../../../secret.wav"}]})", Level::Error,
       "must be a path inside the asset folders", 0.7f, 1.0f},
      {"{\"sounds\": [\n  {\"name\": \"Coin\" \"clip\": \"x.wav\"}]}", Level::Error,
       "is not a JSON object; no sound will play (line 2, column 24: syntax error", 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    const std::vector<audio::Sound> sounds = audio::ReadSoundsText(c.text, "catalogue/sounds.json", false);
    std::string lines;
    for (const auto& l : log.Lines()) lines += l.text + "\n";
    EXPECT_TRUE(log.Contains(c.level, c.message)) << lines;
    for (const audio::Sound& sound : sounds) {
      EXPECT_FLOAT_EQ(sound.volume, c.volume);
      EXPECT_FLOAT_EQ(sound.pitch, c.pitch);
    }
  }
}

// Whatever stands where the sound list should be, the game reports it with
// the file and the reason and plays on in silence.
TEST_F(SoundCatalogueTest, AHostileFileInPlaceOfTheSoundListIsReportedAndTheGameIsSilent) {
  using testing_support::Hostile;
  for (Hostile kind : testing_support::kHostileCases) {
    SCOPED_TRACE(testing_support::HostileName(kind));
    log.Clear();
    std::vector<audio::Sound> sounds;
    {
      // LoadSounds has to run while this object is alive, and the block ends its life before the
      // next kind takes over the same path.
      testing_support::HostileAsset asset("catalogue/sounds.json", kind);
      sounds = audio::LoadSounds();
    }
    EXPECT_TRUE(sounds.empty());
    // An empty file is expected to fail as text that is not JSON, so its reason differs from the
    // one HostileReason gives for the other kinds.
    const char* reason = kind == Hostile::Empty ? "is not a JSON object" : testing_support::HostileReason(kind);
    bool found = false;
    // File, reason and consequence must stand in one and the same line; three separate searches
    // could be met by three unrelated messages.
    for (const auto& l : log.Lines())
      found = found || (l.text.find("catalogue/sounds.json") != std::string::npos &&
                        l.text.find(reason) != std::string::npos &&
                        l.text.find("no sound will play") != std::string::npos);
    EXPECT_TRUE(found) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  log.Clear();
  // Clamping is checked here on the road through LoadSounds and a file: volume 9 comes down to 1
  // and pitch -1 comes up to 0.5.
  testing_support::HostileAsset asset("catalogue/sounds.json", Hostile::Text,
                                      R"({"sounds": [{"name": "Coin", "clip": "sounds/Coin.wav", "volume": 9, "pitch": -1}]})");
  const std::vector<audio::Sound> sounds = audio::LoadSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(sounds[0].pitch, 0.5f);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "field \"volume\" 9 is out of range (0 to 1); 1 is used"));
}

TEST_F(SoundCatalogueTest, AStrikesPlayAllocatesNothing) {
  auto& player = AddPlayer<audio::GMAudio>(audio::LoadSounds(), 6);
  // "HitAttack" takes indexes 0 to 8, so the digit sits at index 9 and can be changed in place,
  // without building a string that might itself allocate.
  char name[16] = "HitAttack1";
  player.Play(name);  // first use of each piece
  world->RunFrame(kStep);
  std::uint64_t allocations = 0;
  for (int strike = 0; strike < 64; ++strike) {
    // Strike 0 gives '1', strike 7 gives '8' and strike 8 starts again at '1', so 64 strikes play
    // each piece eight times.
    name[9] = static_cast<char>('1' + strike % 8);
    testing_support::AllocationScope scope;
    player.Play(std::string_view(name, 10));
    // Read before RunFrame, so only what Play allocates is added and the frame's own work stays
    // out of the sum.
    allocations += scope.Count();
    world->RunFrame(kStep);
  }
  EXPECT_EQ(allocations, 0u);
  // A Play that found no sound could also allocate nothing, so the zero above only counts if no
  // name was reported missing.
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "Missing"));
}

}  // namespace
}  // namespace audio_test
