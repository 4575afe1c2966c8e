// Writes the seed corpora of the fuzz targets: save files made by the game's
// own writer, small settings files, and the game's catalogue files behind the
// byte that tells the catalogue target which file they are.
//   fuzz_make_seeds <corpus folder> <assets/catalogue folder>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> <catalogue folder>\n", argv[0]);
    return 2;
  }
  const fs::path corpus = argv[1];
  for (const char* dir : {"save_reader", "settings", "catalogue"}) fs::create_directories(corpus / dir);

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
    std::ifstream in(fs::path(argv[2]) / files[i], std::ios::binary);
    if (!in) continue;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Put(corpus / "catalogue" / files[i], std::string(1, static_cast<char>(i)) + text);
  }
  return 0;
}
