// The designer's sound list, read from assets/catalogue/sounds.json (format
// in assets/catalogue/README.md) with every clip loaded from the built
// sounds folder. Bad data never stops the game: a missing or malformed file
// gives an empty list, a bad entry is skipped or keeps its defaults, a volume
// or pitch outside the designer's range (0 to 1, 0.5 to 1.5) is clamped into
// it, a clip that cannot be loaded leaves the sound silent; each problem is
// logged as an error naming the file, the entry and the field, and unknown
// fields as warnings.
#pragma once

#include <string_view>
#include <vector>

#include "audio/sound.h"

namespace audio {

inline constexpr std::string_view kSoundsFile = "catalogue/sounds.json";

// Reads the sound list found through the asset roots and loads its clips.
std::vector<Sound> LoadSounds();
// Reads the JSON text of a sound list; `file` names it in the errors. Clips
// are found through the asset roots (engine::files::FindAsset) when
// `loadClips` is set.
std::vector<Sound> ReadSoundsText(std::string_view text, std::string_view file, bool loadClips = true);
// The sound list of this run, loaded on first use; every player shares its clips.
const std::vector<Sound>& SharedSounds();
// Forgets the shared list so that the next use reads the file again (tests).
void ResetSharedSounds();

}  // namespace audio
