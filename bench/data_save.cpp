// Cost of saving and loading the player's profile: encoding, decoding, and a
// whole save through the data manager (encode plus atomic replace of the file,
// flushed to disk), for a typical profile of a player some weeks in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/game_manager_data.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace {

data::PlayInfo TypicalProfile() {
  data::PlayInfo p = data::PlayInfo::Fresh();
  data::MyData& d = p.MyData;
  d.version = "0.1.0";
  d.gold = 1840;
  d.goldVideo = 6;
  d.levelTimer = 4;
  d.levelBody = 2;
  for (int id : {3, 5, 8, 13, 2, 9}) d.listHatAva.Add(id);
  for (int id : {1, 2, 4}) d.listSkinAva.Add(id);
  for (int id : {1, 3}) d.listGlovesAva.Add(id);
  d.listTatooAva.Add(2);
  d.selectHat = 13;
  d.selectSkin = 2;
  d.selectGloves = 3;
  d.selectTatoo = 2;
  d.selectColor = 5;
  d.currentDay = 6;
  p.MyAchi = {212, 0, 0, 0, 143};
  return p;
}

void BM_EncodeProfile(benchmark::State& state) {
  const data::PlayInfo profile = TypicalProfile();
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    data::EncodeProfile(profile, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
  state.counters["file_bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_EncodeProfile);

void BM_DecodeProfile(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = data::EncodeProfile(TypicalProfile());
  for (auto _ : state) {
    auto profile = data::DecodeProfile(bytes);
    benchmark::DoNotOptimize(profile);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeProfile);

// Decoding into a profile kept from the last load (no allocation).
void BM_DecodeProfileInto(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = data::EncodeProfile(TypicalProfile());
  data::PlayInfo profile;
  for (auto _ : state) {
    const bool ok = data::DecodeProfileInto(bytes, profile);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(profile);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeProfileInto);

// One save as a coin pickup makes it: encode and replace the file atomically.
void BM_WriteData(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ko_bench_data_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::files::SetDataDir(dir);
  engine::log::Capture quiet;
  data::GameManagerData gm;
  gm.playInfo = TypicalProfile();
  for (auto _ : state) gm.WriteData();
  if (quiet.Contains(engine::log::Level::Error, "")) state.SkipWithError("a save failed");
  fs::remove_all(dir);
}
BENCHMARK(BM_WriteData)->Unit(benchmark::kMicrosecond);

}  // namespace
