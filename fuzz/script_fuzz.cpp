// Fuzz target: the input script parser on arbitrary text, then the script
// applied frame by frame for the frames it names. Bad lines may only be
// reported; what parses is sorted by frame and within the script's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  auto entries = engine::input::ParseScript(text, "fuzz.txt", &error);
  if (!entries) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (entries->size() > engine::input::kMaxScriptEntries) std::abort();
  for (std::size_t i = 1; i < entries->size(); ++i)
    if ((*entries)[i - 1].frame > (*entries)[i].frame) std::abort();
  // Play the first few frames that hold entries (a frame number may be huge).
  std::vector<std::int64_t> frames;
  for (const auto& e : *entries)
    if (frames.empty() || frames.back() != e.frame) frames.push_back(e.frame);
  engine::input::Reset();
  engine::input::SetScript(std::move(*entries));
  for (std::size_t i = 0; i < frames.size() && i < 16; ++i) {
    engine::input::BeginFrame(frames[i]);
    engine::input::PointerEvents();
    engine::input::ScriptedClicks();
  }
  engine::input::Reset();
  return 0;
}
