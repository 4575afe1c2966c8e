// The sound files the build wrote, read back: WAV through the independent
// test reader, Ogg Vorbis (the music) through the game's own decoder, which
// is what the player hears.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/ogg_vorbis.h"
#include "synth/sound_set.h"
#include "wav_reader.h"

namespace synth_test {

inline const synth::SoundRecipe* FindRecipe(const std::string& name) {
  for (const synth::SoundRecipe& sound : synth::AllSounds())
    if (sound.name == name) return &sound;
  return nullptr;
}

inline std::filesystem::path BuiltPath(const std::string& name) {
  const synth::SoundRecipe* sound = FindRecipe(name);
  return std::filesystem::path(KO_BINARY_DIR) / "assets" / "sounds" / (sound ? synth::FileName(*sound) : name);
}

// The samples of built bytes: a WavFile whose error is set when they cannot
// be read. Decoded Ogg Vorbis fills only the rate, channels and samples.
inline WavFile ReadSoundBytes(const std::vector<std::uint8_t>& bytes) {
  if (!engine::LooksLikeOgg(bytes)) return ParseWav(bytes);
  engine::DecodedSound decoded = engine::DecodeOggVorbis(bytes);
  WavFile out;
  out.error = decoded.error;
  out.channels = decoded.channels;
  out.sampleRate = decoded.sampleRate;
  out.samples = std::move(decoded.samples);
  return out;
}

inline WavFile ReadBuiltSound(const std::string& name) { return ReadSoundBytes(ReadFileBytes(BuiltPath(name))); }

}  // namespace synth_test
