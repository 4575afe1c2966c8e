// The real game binary with sound files that must not be loaded: a WAV far
// above the size cap (a 1.1 GB one used to crash the conversion), one whose
// header claims more than the file holds. The game starts, tells which
// sound is silent and why, and plays on.
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// A PCM WAV header for `dataBytes` of 8-bit mono samples (converted on load).
std::string Header(std::uint32_t dataBytes) {
  std::string b = "RIFF";
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  };
  const auto u16 = [&](std::uint16_t v) {
    b += static_cast<char>(v);
    b += static_cast<char>(v >> 8);
  };
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(22050);
  u16(1);
  u16(8);
  b += "data";
  u32(dataBytes);
  return b;
}

TEST(HostileSoundRun, ASoundThatCannotBeLoadedIsSilentAndTheGamePlaysOn) {
  testing_support::TempDataDir temp("ko_e2e_sound_");
  const fs::path sounds = temp.Path() / "assets" / "sounds";
  const struct Case {
    const char* what;
    std::uintmax_t size;  // 0: the header alone
    const char* message;
  } cases[] = {
      {"1.1 GB of samples", std::uintmax_t{1100} << 20, "more than the 16777216 it may hold"},
      {"just above the cap", (std::uintmax_t{16} << 20) + 1, "more than the 16777216 it may hold"},
      {"a header claiming 1 GB in 44 bytes", 0, "holds no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(temp.Path() / "assets");
    fs::create_directories(sounds);
    const fs::path click = sounds / "ButtonSound1.wav";
    std::ofstream(click, std::ios::binary) << Header(c.size ? static_cast<std::uint32_t>(c.size - 44) : 1u << 30);
    if (c.size) fs::resize_file(click, c.size);  // sparse: no disk is filled
    e2e::Game game(temp.Path(), temp.Path() / "data",
                   {"--assets", (temp.Path() / "assets").string(), "--scene", "Main", "--autoplay", "--frames", "240"});
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
    const std::string err = game.Err();
    EXPECT_NE(err.find("clip \"sounds/ButtonSound1.wav\" cannot be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("the sound is silent"), std::string::npos);
    EXPECT_GT(game.Summary().value("strikes", 0), 0) << "the game plays on";
  }
}

}  // namespace
