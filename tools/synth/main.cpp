// ko_synth_tool: writes every sound of the game as "<name>.wav" (the music
// as "<name>.ogg") into the
// folder given on the command line. Run by the build (target ko_assets).
// Fails, naming the sound, when a clip would clip or cannot be written.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "synth/sound_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "ko_synth_tool: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 1;
  }
  for (const synth::SoundRecipe& sound : synth::AllSounds()) {
    const std::string name(sound.name);
    const synth::Pcm16 pcm = synth::Quantise(sound.render());
    if (pcm.samples.empty() || synth::HasFullScaleSample(pcm)) {
      std::fprintf(stderr, "ko_synth_tool: sound %s is empty or clips\n", name.c_str());
      return 1;
    }
    std::string why;
    const auto bytes = synth::EncodeFile(sound, pcm, &why);
    if (bytes.empty()) {
      std::fprintf(stderr, "ko_synth_tool: sound %s cannot be encoded: %s\n", name.c_str(), why.c_str());
      return 1;
    }
    const std::filesystem::path path = folder / synth::FileName(sound);
    // A copy in the other format, left by an earlier build, would be packed
    // into the browser's download beside this one.
    for (const char* other : {".wav", ".ogg"})
      if (path.extension() != other) std::filesystem::remove(folder / (name + other), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "ko_synth_tool: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
