// assets/catalogue/sounds.json: every name the game asks for meets its own
// sound first under the player's substring lookup, every record points at a
// built clip, and only the theme loops as music.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/sound_set.h"

namespace {

struct Record {
  std::string name;
  std::string clip;
  double volume = 0.7;
  double pitch = 1.0;
  bool loop = false;
  bool music = false;
};

std::vector<Record> LoadCatalogue() {
  const auto path = std::filesystem::path(KO_SOURCE_DIR) / "assets" / "catalogue" / "sounds.json";
  std::ifstream in(path);
  const auto json = nlohmann::json::parse(in);
  std::vector<Record> records;
  for (const auto& entry : json.at("sounds")) {
    Record r;
    r.name = entry.at("name").get<std::string>();
    r.clip = entry.at("clip").get<std::string>();
    r.volume = entry.value("volume", r.volume);
    r.pitch = entry.value("pitch", r.pitch);
    r.loop = entry.value("loop", r.loop);
    r.music = entry.value("music", r.music);
    records.push_back(r);
  }
  return records;
}

// The players' lookup: the first record whose name contains the asked text.
const Record* Lookup(const std::vector<Record>& records, const std::string& asked) {
  for (const Record& r : records) {
    if (r.name.find(asked) != std::string::npos) {
      return &r;
    }
  }
  return nullptr;
}

// Every text the game passes to the sound player.
std::vector<std::string> AskedNames() {
  std::vector<std::string> names = {"ButtonSound1", "ButtonSound2", "Coin", "GetCoin", "ThemeSound"};
  for (int n = 1; n <= 8; ++n) {
    names.push_back("HitAttack" + std::to_string(n));
  }
  return names;
}

TEST(SoundCatalogue, EveryAskedNameFindsItsOwnSound) {
  const auto records = LoadCatalogue();
  for (const std::string& asked : AskedNames()) {
    const Record* found = Lookup(records, asked);
    ASSERT_NE(found, nullptr) << asked << " finds no sound";
    EXPECT_EQ(found->name, asked) << asked << " meets another sound first";
  }
}

TEST(SoundCatalogue, OrderDecidesWhatAShorterNameFinds) {
  // Guards the test above: with "GetCoin" first, "Coin" finds it.
  auto records = LoadCatalogue();
  std::erase_if(records, [](const Record& r) { return r.name != "Coin" && r.name != "GetCoin"; });
  ASSERT_EQ(records.size(), 2u);
  if (records[0].name == "Coin") {
    std::swap(records[0], records[1]);
  }
  EXPECT_EQ(Lookup(records, "Coin")->name, "GetCoin");
}

TEST(SoundCatalogue, ListsEverySynthesisedSoundWithItsBuiltClip) {
  const auto records = LoadCatalogue();
  const auto sounds = synth::AllSounds();
  ASSERT_EQ(records.size(), sounds.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].name, sounds[i].name) << "record " << i;
    EXPECT_EQ(records[i].clip, "sounds/" + synth::FileName(sounds[i]));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KO_BINARY_DIR) / "assets" / records[i].clip))
        << records[i].clip << " was not built";
  }
}

TEST(SoundCatalogue, OnlyTheThemeLoopsAsMusicAndLevelsAreInRange) {
  for (const Record& r : LoadCatalogue()) {
    SCOPED_TRACE(r.name);
    const bool theme = r.name == "ThemeSound";
    EXPECT_EQ(r.loop, theme);
    EXPECT_EQ(r.music, theme);
    EXPECT_GT(r.volume, 0.0);
    EXPECT_LE(r.volume, 1.0);
    EXPECT_GE(r.pitch, 0.5);
    EXPECT_LE(r.pitch, 1.5);
  }
}

}  // namespace
