/*
 * Builds the line piece by piece in the caller's buffer, with `used` as the write position shared
 * by every step.
 */
#include "app/slow_frame.h"

#include <cstdio>

namespace app {

const char* FormatSlowFrame(char* out, std::size_t size, std::int64_t frame, double ms,
                            const engine::frame_probe::Frame& record) {
  namespace probe = engine::frame_probe;
  if (size == 0) return out;
  std::size_t used = 0;
  // snprintf returns the length the full text needed, so after a cut `used` reaches or passes
  // `size` and later pieces are skipped. The text stays terminated.
  auto put = [&](const char* format, auto... values) {
    if (used >= size) return;
    const int wrote = std::snprintf(out + used, size - used, format, values...);
    if (wrote > 0) used += static_cast<std::size_t>(wrote);
  };
  put("slow frame %lld: %.2f ms;", static_cast<long long>(frame), ms);
  const char* separator = " ";
  for (std::size_t i = 0; i < probe::kPhases; ++i) {
    if (record.ms[i] < 0.05) continue;
    put("%s%s %.2f", separator, probe::Name(static_cast<probe::Phase>(i)), record.ms[i]);
    separator = ", ";
  }
  // The separator turns into a comma with the first item, so a space here means none was printed.
  if (*separator == ' ') put(" -");
  put(";");
  separator = " ";
  for (std::size_t i = 0; i < probe::kEvents; ++i) {
    if (record.events[i] == 0) continue;
    put("%s%s %u", separator, probe::Name(static_cast<probe::Event>(i)), static_cast<unsigned>(record.events[i]));
    separator = ", ";
  }
  if (*separator == ' ') put(" -");
  return out;
}

}  // namespace app
