// Keeping damaged files: whatever stands where a store of the player's data
// should be and cannot be read as one (damaged bytes, a folder, a FIFO) is set
// aside under a name of its own before anything new is written there, so that
// no stored byte is ever destroyed without a trace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::files {

// How many kept copies of one file stay in its folder; older ones are removed.
inline constexpr int kKeptCopies = 10;

// Where the damaged content went, or why it could not be kept.
struct KeptAside {
  bool kept = false;
  std::filesystem::path keptAs;  // the copy's full path when kept
  std::string error;             // the reason when not kept
};

// Moves what stands at `path` to "<name>.damaged.<n>" in the same folder, with
// n above every earlier copy, so an earlier copy is never replaced. When the
// move fails and `bytes` (when given) holds what was read from `path`, writes them to that
// name instead (leaving `path` as it was). Then removes the oldest copies
// that are regular files beyond `keep` (a folder, FIFO or link under a kept
// copy's name is never removed). A huge file is only ever moved, never read
// to be copied.
KeptAside KeepAside(const std::filesystem::path& path, const std::vector<std::uint8_t>* bytes = nullptr,
                    int keep = kKeptCopies);

// The kept copies of `path`, oldest first: "<name>.damaged" (the single copy
// of earlier versions) and then "<name>.damaged.<n>" by n.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& path);

}  // namespace engine::files
