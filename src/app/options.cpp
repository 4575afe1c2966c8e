/*
 * Turns the command line into an Options value, or into a message with an exit code. ParseOptions
 * walks the arguments once from left to right; an option with a value consumes the next argument
 * too, and the small parsers accept that value only when the whole text fits. The first fault ends
 * the walk, so the caller gets either options or a message. A repeated option overwrites its
 * earlier value, except --screenshot-at, which collects one entry per use.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// std::from_chars ignores the locale and takes no leading space or plus sign, and a minus only for
// signed types. It stops at the first character it cannot use, so "12x" converts to 12 but leaves
// `ptr` short of `end` and is refused. A number too large for T fails through `ec`.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "1080x1920" splits at position 4 into 1080 and 1920. A second x, as in "720x1280x2", stays in
// the height text and makes that number fail. `out` is written only once both sides have passed.
bool ParseSize(const std::string& text, std::pair<int, int>& out) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  out = {w, h};
  return true;
}

// "YYYY-MM-DD" of a real calendar day from 1 to 9999.
bool ParseDate(const std::string& text, std::array<int, 3>& out) {
  // The fixed length and dash positions make the substrings below valid and demand leading zeros:
  // "2026-3-14" has nine characters and is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int y = 0, m = 0, d = 0;
  if (!ParseNumber(text.substr(0, 4), y) || !ParseNumber(text.substr(5, 2), m) || !ParseNumber(text.substr(8, 2), d))
    return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays. A year text such as "-001" does parse, as
  // -1, and is turned away here.
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // 2000 and 2024 are leap years, 1900 is not. So 2024-02-29 passes with 28 + 1 days, while
  // 2026-02-29 fails.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  out = {y, m, d};
  return true;
}

}  // namespace

std::string Usage() {
  return "Usage: knockout [options]\n"
         "  --headless            no window: software rendering offscreen, no audio device\n"
         "  --frames N            quit after N frames\n"
         "  --fixed-dt S          fixed frame step in seconds (0 < S <= 1)\n"
         "  --seed N              seed the random generator\n"
         "  --scene NAME          first scene (default Menu)\n"
         "  --data-dir DIR        folder of the save file and the settings\n"
         "  --screenshot PATH     write a PNG of the last frame\n"
         "  --screenshot-at N:PATH  write a PNG of frame N (may be repeated)\n"
         "  --script FILE         scripted input: lines like '30 tap 100 900', '45 key D', '60 click NAME'\n"
         "  --autoplay            a bot plays the runs\n"
         "  --summary             print one JSON line at exit\n"
         "  --frame-times         the summary gives the frames' times: the first, the longest, the 99th\n"
         "                        percentile, the median and how many took over 8 ms and 16.7 ms\n"
         "  --slow-frames MS      print each frame that took over MS milliseconds: the time of each\n"
         "                        phase and what happened in it (a scene load, a save, a picture made)\n"
         "  --size WxH            window or offscreen size in pixels (default 720x1280)\n"
         "  --assets DIR          look for assets in DIR first\n"
         "  --date YYYY-MM-DD     the local clock reads this day (tests of the daily reward)\n"
         "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Leaves the options empty, which is how main tells a wrong line from a good one; the fault
  // comes before the usage text.
  auto fail = [](const std::string& why) { return ParseResult{std::nullopt, "knockout: " + why + "\n" + Usage(), 2}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps `i` forward, so the loop does not read the value again as an option. The next argument
    // is taken even when it begins with dashes; at the end of the line it answers false and leaves
    // `out` alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // Takes effect where it stands: a fault further left is reported instead, and whatever follows
    // is not looked at.
    if (a == "--help" || a == "-h") return {std::nullopt, Usage(), 0};
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--summary") {
      o.summary = true;
    } else if (a == "--frame-times") {
      o.frameTimes = true;
    } else if (a == "--slow-frames") {
      double ms = 0;
      // from_chars also reads "inf" and "nan". A NaN would pass `ms < 0`, since its comparisons
      // are false, hence the isfinite test.
      if (!value(v) || !ParseNumber(v, ms) || !std::isfinite(ms) || ms < 0)
        return fail("--slow-frames needs milliseconds, 0 or more, like 8");
      o.slowFrameMs = ms;
    } else if (a == "--frames") {
      std::int64_t n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--frames needs a whole number of frames, 1 or more");
      o.frames = n;
    } else if (a == "--fixed-dt") {
      float s = 0;
      if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > 1)
        return fail("--fixed-dt needs seconds between 0 and 1, like 0.0166");
      o.fixedDt = s;
    } else if (a == "--seed") {
      std::uint64_t n = 0;
      if (!value(v) || !ParseNumber(v, n)) return fail("--seed needs a whole number");
      o.seed = n;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
      // Lets a caller tell an explicit "--scene Menu" from the default of the same name.
      o.sceneGiven = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--screenshot-at") {
      // A missing value also becomes npos, so the one test below covers both faults.
      // "120:shot.png" has its colon at 3: frame 120, path from position 4. Only the first colon
      // splits, so the path may hold more.
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      std::int64_t n = 0;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), n) || n < 0 || colon + 1 >= v.size())
        return fail("--screenshot-at needs FRAME:PATH, like 120:shot.png");
      o.screenshotsAt.emplace_back(n, v.substr(colon + 1));
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      o.script = v;
    } else if (a == "--size") {
      std::pair<int, int> size;
      if (!value(v) || !ParseSize(v, size)) return fail("--size needs WIDTHxHEIGHT, like 1080x1920");
      o.size = size;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return fail("--assets needs a folder");
      o.assets = v;
    } else if (a == "--date") {
      std::array<int, 3> date{};
      if (!value(v) || !ParseDate(v, date)) return fail("--date needs a calendar day YYYY-MM-DD, like 2026-03-14");
      o.date = date;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  return {std::move(o), "", 0};
}

}  // namespace app
