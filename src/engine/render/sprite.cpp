/*
 * Loads SVG files into sprites that are shared through one registry and read from disk the first
 * time they are asked for. A lookup that misses builds a sprite, loads it and registers it
 * whatever the outcome, so a failed one is also remembered and handed out as invalid. Loading
 * settles the size, tests whether the whole picture is one flat colour, keeps the source bytes and
 * hashes them. Parsing into a vector picture waits for the first request and works from those kept
 * bytes. The helpers at the top are small hand-written scanners over the SVG text, not a general
 * XML parser.
 */
#include "engine/render/sprite.h"

#include <charconv>
#include <cstring>
#include <map>
#include <memory>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/svg_picture.h"

namespace engine {
namespace {

// Sprites by id; FromFile sprites by "file:" + path. Never erased except by
// RetryMissing, so handed-out pointers stay valid.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Registry() {
  // The transparent std::less<> lets find take a string_view without building a std::string for
  // every lookup.
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  return sprites;
}
// Invalid sprites dropped by RetryMissing stay alive here: a renderer may
// still point at one.
std::vector<std::unique_ptr<Sprite>>& Retired() {
  static std::vector<std::unique_ptr<Sprite>> retired;
  return retired;
}

// The value of attribute `name` in the root element's text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  std::size_t from = 0;
  while (true) {
    const std::size_t at = tag.find(name, from);
    if (at == std::string_view::npos) return {};
    from = at + name.size();
    // Searching for "width" also hits the end of "stroke-width"; the character before it is '-',
    // not white space, so that hit is skipped and the search goes on behind it.
    const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    std::size_t p = from;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (!startsWord || p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
    const char quote = tag[p];
    const std::size_t end = tag.find(quote, p + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
}

// A length in user units ("45", "45px", "45.5"); 0 when absent or in units
// that need a context (%, em).
float Length(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  float v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Written as !(v > 0) so that a NaN, which from_chars can parse, is refused along with zero and
  // negative lengths.
  if (ec != std::errc() || !(v > 0)) return 0;
  std::string_view unit(ptr, text.data() + text.size() - ptr);
  while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
  // "45px" leaves the unit "px" and gives 45; "50%" leaves "%" and gives 0, which sends Load to
  // the viewBox.
  return unit.empty() || unit == "px" ? v : 0;
}

// A 64-bit hash of `bytes`, eight at a time.
std::uint64_t HashBytes(const std::vector<std::uint8_t>& bytes) {
  auto mix = [](std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
  };
  // The size goes into the seed because the tail is padded with zeros: without it, inputs of one
  // and of two zero bytes would hash alike.
  std::uint64_t h = 0x84222325cbf29ce4ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w = 0;
    // memcpy reads the word whatever the alignment of the bytes; the value follows the machine's
    // byte order, so hashes match only between machines of the same order.
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ mix(w)) * 0x100000001b3ull;
  }
  std::uint64_t tail = 0;
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  return mix(h ^ mix(tail));
}

// Calls `each(name, value)` for every attribute of an element's text (after
// its name, up to its closing '>' or '/>'); false when the text is not a
// plain list of name="value" pairs or `each` refuses one.
template <typename Each>
bool ForEachAttribute(std::string_view text, Each each) {
  auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  std::size_t p = 0;
  while (true) {
    while (p < text.size() && space(text[p])) ++p;
    if (p == text.size()) return true;
    const std::size_t eq = text.find('=', p);
    // The second test keeps text[eq + 1] inside the text when '=' is its last character.
    if (eq == std::string_view::npos || eq + 1 >= text.size()) return false;
    // The name is everything up to the '=', so a word without a value is joined to the next name:
    // in a rectangle, a b="1" arrives as "a b" and is refused.
    std::string_view name = text.substr(p, eq - p);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    const char quote = text[eq + 1];
    if (name.empty() || (quote != '"' && quote != '\'')) return false;
    const std::size_t end = text.find(quote, eq + 2);
    if (end == std::string_view::npos) return false;
    if (!each(name, text.substr(eq + 2, end - eq - 2))) return false;
    p = end + 1;
  }
}

// A plain number ("8", "100.5") and nothing else.
bool Number(std::string_view text, float& v) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// Recognises only pictures that are plainly one opaque rectangle over their box; whatever it does
// not know makes it return false, so a new case must be proved flat before it is let through. For
// example, an 8 x 8 root holding only a rect of width 8, height 8 and fill "#102030" gives
// 0x102030. On failure `rgb` is left as it was.
bool FlatSvgColour(std::string_view svg, float width, float height, std::uint32_t& rgb) {
  auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return false;
  // Only an XML declaration may come before the root.
  std::string_view before = svg.substr(0, open);
  while (!before.empty() && space(before.back())) before.remove_suffix(1);
  // The search for a second '<' refuses a comment or a doctype between the declaration and the
  // root.
  if (!before.empty() && !(before.substr(0, 5) == "<?xml" && before.back() == '>' &&
                           before.find('<', 1) == std::string_view::npos))
    return false;
  const std::size_t close = svg.find('>', open);
  // A root closed by "/>" has no content, hence no rectangle.
  if (close == std::string_view::npos || svg[close - 1] == '/') return false;
  // The root: its size and a viewBox from 0 0 to that size at most.
  float boxW = width, boxH = height;
  const bool rootPlain = ForEachAttribute(svg.substr(open + 4, close - open - 4), [&](std::string_view name, std::string_view value) {
    if (name == "xmlns" || name.substr(0, 6) == "xmlns:" || name == "version" || name == "width" || name == "height")
      return true;
    if (name != "viewBox") return false;
    float v[4];
    for (float& f : v) {
      while (!value.empty() && (space(value.front()) || value.front() == ',')) value.remove_prefix(1);
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), f);
      if (ec != std::errc()) return false;
      value.remove_prefix(static_cast<std::size_t>(ptr - value.data()));
    }
    while (!value.empty() && space(value.front())) value.remove_prefix(1);
    boxW = v[2];
    boxH = v[3];
    return value.empty() && v[0] == 0 && v[1] == 0;
  });
  if (!rootPlain) return false;
  // Then one rectangle and the root's end.
  std::string_view rest = svg.substr(close + 1);
  while (!rest.empty() && space(rest.front())) rest.remove_prefix(1);
  // The white space after "<rect" must be there, or a longer element name starting the same way
  // would pass.
  if (rest.substr(0, 5) != "<rect" || rest.size() < 6 || !space(rest[5])) return false;
  const std::size_t end = rest.find("/>");
  if (end == std::string_view::npos) return false;
  float x = 0, y = 0, w = 0, h = 0;
  bool filled = false;
  std::uint32_t colour = 0;
  // Attributes such as rx, opacity or transform could uncover or change pixels, so any name not
  // listed here ends the match. Number takes no unit either: "8px" is refused.
  const bool rectPlain = ForEachAttribute(rest.substr(5, end - 5), [&](std::string_view name, std::string_view value) {
    if (name == "x") return Number(value, x);
    if (name == "y") return Number(value, y);
    if (name == "width") return Number(value, w);
    if (name == "height") return Number(value, h);
    if (name != "fill" || value.size() != 7 || value[0] != '#') return false;
    const auto [ptr, ec] = std::from_chars(value.data() + 1, value.data() + 7, colour, 16);
    filled = ec == std::errc() && ptr == value.data() + 7;
    return filled;
  });
  // The rectangle may be larger than the box but not smaller: over a 100 x 50 box, 120 x 50 passes
  // and 99 x 50 does not. An absent width or height stays 0 and fails here.
  if (!rectPlain || !filled || x != 0 || y != 0 || w < boxW || h < boxH || !(boxW > 0) || !(boxH > 0)) return false;
  rest.remove_prefix(end + 2);
  while (!rest.empty() && space(rest.front())) rest.remove_prefix(1);
  if (rest.substr(0, 6) != "</svg>") return false;
  rest.remove_prefix(6);
  while (!rest.empty() && space(rest.front())) rest.remove_prefix(1);
  if (!rest.empty()) return false;
  rgb = colour;
  return true;
}

Sprite::Sprite(std::string id, std::filesystem::path path) : id_(std::move(id)), path_(std::move(path)) {}

// A missing file is registered too, so its error is logged once rather than at every call, until
// RetryMissing drops the entry.
const Sprite* Sprite::Get(std::string_view id) {
  auto& registry = Registry();
  if (auto it = registry.find(id); it != registry.end()) return it->second.get();
  const std::filesystem::path relative = "art/" + std::string(id) + ".svg";
  auto sprite = std::make_unique<Sprite>(std::string(id), relative);
  if (auto found = files::FindAsset(relative)) {
    sprite->path_ = *found;
    sprite->Load();
  } else {
    log::Error("sprite '" + std::string(id) + "': the file " + relative.generic_string() +
               " is in none of the asset folders; it is drawn as a magenta box");
  }
  // Taken before the move; moving the unique_ptr leaves the Sprite at the same address, so the
  // pointer holds.
  const Sprite* result = sprite.get();
  registry.emplace(std::string(id), std::move(sprite));
  return result;
}

const Sprite* Sprite::FromFile(const std::filesystem::path& svgPath) {
  auto& registry = Registry();
  // The key is the path as spelled: two spellings of one file make two sprites.
  const std::string key = "file:" + svgPath.string();
  if (auto it = registry.find(key); it != registry.end()) return it->second.get();
  auto sprite = std::make_unique<Sprite>(svgPath.stem().string(), svgPath);
  sprite->Load();
  const Sprite* result = sprite.get();
  registry.emplace(key, std::move(sprite));
  return result;
}

void Sprite::RetryMissing() {
  auto& registry = Registry();
  for (auto it = registry.begin(); it != registry.end();) {
    if (!it->second->Valid()) {
      // The sprite has to be moved out before the erase, which would otherwise destroy it. Holders
      // of the old pointer keep the invalid sprite; only a new Get or FromFile tries the file
      // again.
      Retired().push_back(std::move(it->second));
      it = registry.erase(it);
    } else {
      ++it;
    }
  }
}

// valid_ is set as the last step, so each early return leaves the sprite unmarked, with the reason
// in the log.
void Sprite::Load() {
  std::string error;
  auto bytes = files::ReadAll(path_, &error);
  if (!bytes) {
    log::Error("sprite '" + id_ + "': cannot read " + path_.string() + " (" + error + "); it is drawn as a magenta box");
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::size_t open = text.find("<svg");
  const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) {
    log::Error("sprite '" + id_ + "': " + path_.string() + " has no <svg> root element; it is drawn as a magenta box");
    return;
  }
  const std::string_view tag = text.substr(open, close - open);
  float w = Length(Attribute(tag, "width"));
  float h = Length(Attribute(tag, "height"));
  // One unusable side replaces both: width="100%" height="20" with viewBox="0 0 64 32" gives 64 x
  // 32, not 64 x 20.
  if (w <= 0 || h <= 0) {
    // viewBox="minx miny width height"
    std::string_view box = Attribute(tag, "viewBox");
    float values[4] = {0, 0, 0, 0};
    int n = 0;
    while (n < 4 && !box.empty()) {
      while (!box.empty() && (box.front() == ' ' || box.front() == ',')) box.remove_prefix(1);
      const auto [ptr, ec] = std::from_chars(box.data(), box.data() + box.size(), values[n]);
      // Stopping early leaves n below 4, so a viewBox with too few numbers is ignored as a whole.
      if (ec != std::errc()) break;
      box.remove_prefix(static_cast<std::size_t>(ptr - box.data()));
      ++n;
    }
    if (n == 4 && values[2] > 0 && values[3] > 0) {
      w = values[2];
      h = values[3];
    }
  }
  if (w <= 0 || h <= 0) {
    log::Error("sprite '" + id_ + "': " + path_.string() +
               " gives no usable width and height (nor viewBox); it is drawn as a magenta box");
    return;
  }
  svgSize_ = {w, h};
  flat_ = FlatSvgColour(text, w, h, flatRgb_);
  // The hash below reads source_, so it has to follow this move.
  source_ = std::move(*bytes);
  contentHash_ = HashBytes(source_);
  valid_ = true;
}

Sprite::~Sprite() = default;

// The first call parses and later ones return the same outcome, failure included; threads arriving
// meanwhile wait in call_once. A null result means the caller must draw another way, and `why` is
// written only then.
const SvgPicture* Sprite::Picture(std::string* why) const {
  std::call_once(pictureOnce_, [this] {
    if (!valid_) {
      pictureError_ = "the picture could not be read";
      return;
    }
    auto picture = std::make_unique<SvgPicture>();
    const std::string_view text(reinterpret_cast<const char*>(source_.data()), source_.size());
    if (ParseSvgPicture(text, *picture, &pictureError_)) {
      picture_ = std::move(picture);
    } else {
      log::Info("sprite '" + id_ + "': " + path_.string() + " is rasterised the slower way (" + pictureError_ + ")");
    }
  });
  if (!picture_ && why) *why = pictureError_;
  return picture_.get();
}

}  // namespace engine
