// Writes the seed corpora of the fuzz targets: save files made by the game's
// own writer, small settings files, the game's catalogue files behind the
// byte that tells the catalogue target which file they are (and target kinds
// with values far out of their ranges), the sound list, the deployment
// settings and small input scripts.
//   fuzz_make_seeds <corpus folder> <assets folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/save_writer.h"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  Put(path, std::string(bytes.begin(), bytes.end()));
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> <assets folder>\n", argv[0]);
    return 2;
  }
  const fs::path corpus = argv[1];
  for (const char* dir : {"save_reader", "settings", "catalogue", "sounds", "ads_settings", "script"})
    fs::create_directories(corpus / dir);
  const fs::path assets = argv[2];

  data::PlayInfo fresh = data::PlayInfo::Fresh();
  Put(corpus / "save_reader" / "fresh", data::EncodeProfile(fresh));
  data::PlayInfo played = fresh;
  played.MyData.version = "0.1.0";
  played.MyData.gold = 1520;
  for (int id : {3, 5, 8, 13, 2}) played.MyData.listHatAva.Add(id);
  played.MyData.listSkinAva.Add(1);
  played.MyData.selectHat = 13;
  played.MyAchi = {88, 0, 0, 0, 41};
  Put(corpus / "save_reader" / "played", data::EncodeProfile(played));
  data::PlayInfo empty;  // lists never filled: arrays of length 0
  empty.MyData.version = "";
  Put(corpus / "save_reader" / "empty_lists", data::EncodeProfile(empty));

  Put(corpus / "settings" / "typical", std::string(R"({"KOVRAB": 1, "day": 14, "music": 1, "vibrate": 0})"));
  Put(corpus / "settings" / "empty", std::string("{}"));
  Put(corpus / "settings" / "bounds", std::string(R"({"a": -2147483648, "b": 2147483647, "c": 0})"));

  const char* files[] = {"targets.json", "items.json", "skins.json", "colors.json", "tracks.json"};
  for (int i = 0; i < 5; ++i) {
    const std::string text = Slurp(assets / "catalogue" / files[i]);
    if (text.empty()) continue;
    Put(corpus / "catalogue" / files[i], std::string(1, static_cast<char>(i)) + text);
  }
  // Target kinds whose numbers lie far outside their ranges: what the column
  // must never be built or struck with as written.
  const char* hostile[] = {
      R"({"listObject": [{"name": "a", "numberObject": -5, "posWea": 3, "sprite": ["x"]}]})",
      R"({"listObject": [{"name": "b", "numberObject": 2000000000, "posWea": 3}]})",
      R"({"listObject": [{"name": "c", "numberObject": 11, "posWea": -3, "posHit": {"anim": [{"hitTo": 1}, {"hitTo": 2}]},
          "hitForce": [[0, 1], [0, 1], [0, 1]]}]})",
      R"({"listObject": [{"name": "d", "numberObject": 11, "posWea": 0, "posHit": {"anim": [{"hitTo": -9}, {"hitTo": 90}]}}]})",
  };
  for (std::size_t i = 0; i < std::size(hostile); ++i)
    Put(corpus / "catalogue" / ("hostile_" + std::to_string(i)), std::string(1, '\0') + hostile[i]);

  const std::string sounds = Slurp(assets / "catalogue" / "sounds.json");
  if (!sounds.empty()) Put(corpus / "sounds" / "sounds.json", sounds);
  Put(corpus / "sounds" / "levels", std::string(R"({"sounds": [{"name": "Coin", "clip": "sounds/Coin.wav", "volume": 9,
      "pitch": -1, "loop": true}]})"));
  const std::string ads = Slurp(assets / "ads" / "ads.json");
  if (!ads.empty()) Put(corpus / "ads_settings" / "ads.json", ads);
  Put(corpus / "ads_settings" / "misspelt", std::string(R"({"appId": "", "local": {"loadDelai": 1, "fill": {"baner": true}}})"));
  Put(corpus / "script" / "taps", std::string("# a run\n20 tap 30 220\n35 tap 150 220\n40 key D\n60 click Retry\n"));
  Put(corpus / "script" / "drags", std::string("5 drag 10 20 10 120 4\n6 wheel 300 400 -2.5\n9 close\n"));
  return 0;
}
