// The command line of the game binary.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;       // quit after this many frames
  std::optional<float> fixedDt;             // fixed frame step in seconds
  std::optional<std::uint64_t> seed;
  std::string scene = "Menu";
  bool sceneGiven = false;                  // --scene was on the line
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;    // PNG of the last frame
  std::vector<std::pair<std::int64_t, std::string>> screenshotsAt;  // frame, PNG
  std::optional<std::string> script;        // scripted input file
  bool autoplay = false;
  bool summary = false;
  bool frameTimes = false;                  // the summary gets the frames' wall times
  std::optional<double> slowFrameMs;        // frames over this are printed with what they spent
  std::optional<std::pair<int, int>> size;  // window or headless surface size
  std::optional<std::string> assets;        // extra asset root searched first
  std::optional<std::array<int, 3>> date;   // the local clock pinned to this day (year, month, day), at noon
};

struct ParseResult {
  std::optional<Options> options;  // empty when the line was wrong or help was asked
  std::string message;             // the usage text, with the fault first
  int exitCode = 0;                // 0 for --help, 2 for a wrong line
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
