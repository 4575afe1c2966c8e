// The boxer's cut-out rig as assets/rig/boxer.json describes it: each body
// part's joint (position, rotation, pivot, picture size, drawing order) and
// the anchors of hat, tattoo and gloves. Read with the typed reader of the
// designer data (data/record_fields.h): a wrong entry is reported with the
// file, the entry and the field, and keeps its defaults; nothing throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace core {

// One joint of the rig: a body part or an anchor.
struct RigPart {
  std::string name, parent;       // parent "" for the rig's root part
  engine::Vec2 position;          // of the pivot, in the parent's frame
  engine::Vec2 pivot{0.5f, 0.5f}; // in the picture's own 0..1 frame, y from the bottom
  engine::Vec2 size{1, 1};        // the picture's canvas in world units ("spriteSize")
  float rotation = 0;             // degrees, counter-clockwise
  int order = 0;                  // sorting order on top of the rig's base
};

struct RigFile {
  std::vector<RigPart> parts, anchors;  // in the file's order; entries without a name are left out
};

// Reads the text of a rig file named `file` (for messages) into `out`;
// false, with `out` empty, when the text is not a JSON object.
bool ReadRigText(std::string_view file, std::string_view text, RigFile& out);

// The rig file, relative to an asset root, and the most it may hold.
inline constexpr std::string_view kRigFile = "rig/boxer.json";
inline constexpr std::size_t kMaxRigBytes = std::size_t{256} << 10;

// Reads the rig file found through the asset roots: empty (and reported with
// the file and the reason) when it is missing, a folder, a FIFO, unreadable
// or too large.
RigFile LoadRigFile();
// The game's rig, read once (LoadRigFile).
const RigFile& SharedRig();

}  // namespace core
