// Fuzz target: the boxer's rig reader on arbitrary text; bad data may only be
// logged, and every part read keeps its numbers inside their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/boxer/rig_file.h"
#include "engine/platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetHook([](engine::log::Level, std::string_view) {}, /*quiet=*/true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  core::RigFile rig;
  core::ReadRigText("rig/boxer.json", text, rig);
  for (const auto* list : {&rig.parts, &rig.anchors})
    for (const core::RigPart& p : *list) {
      const bool inRange = !p.name.empty() && std::fabs(p.rotation) <= 360 && p.pivot.x >= 0 && p.pivot.x <= 1 &&
                           p.pivot.y >= 0 && p.pivot.y <= 1 && std::fabs(p.position.x) <= 10 &&
                           std::fabs(p.position.y) <= 10 && p.size.x >= 0 && p.size.x <= 10 && p.order >= -1000 &&
                           p.order <= 1000;
      if (!inRange) std::abort();
    }
  return 0;
}
