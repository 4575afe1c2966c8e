// Turns a profile into the bytes of the save file (layout in data/save_layout.h).
#pragma once

#include <cstdint>
#include <vector>

#include "data/play_info.h"

namespace data {

// Replaces the content of `out` with the profile's save-file bytes; reusing
// one buffer makes later encodings allocation-free.
void EncodeProfile(const PlayInfo& profile, std::vector<std::uint8_t>& out);
// The profile's save-file bytes in a new buffer.
std::vector<std::uint8_t> EncodeProfile(const PlayInfo& profile);

// The runs of bytes that every save file holds whatever the profile: from
// the stream header to MyData's first value, MyAchievement's record up to
// its first value, and the first list's metadata after its object id.
struct SaveFileConstants {
  std::vector<std::uint8_t> head, achievement, listMeta;
};
const SaveFileConstants& ConstantParts();

}  // namespace data
