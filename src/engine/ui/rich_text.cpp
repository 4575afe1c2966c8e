/*
 * Turns label markup into a flat list of spans in one left-to-right pass. Plain characters gather
 * in a pending run, which is emitted whenever a newline or a recognised tag ends it, with the bold
 * count and colour stack that held while it was read. Spans refer to the source by offset, so they
 * only make sense together with the same text.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace engine::ui {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
  // The length check keeps both digit reads below in bounds; with seven characters the loop fills
  // three channels and alpha stays 1.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, so about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

void ParseRichText(std::string_view text, std::vector<TextSpan>& out) {
  out.clear();
  int bold = 0;
  // Colour nesting is shallow in practice; a fixed stack keeps parsing
  // allocation-free apart from the output.
  constexpr int kMaxColors = 16;
  Color colors[kMaxColors];
  int colorDepth = 0;
  int colorOverflow = 0;  // opened beyond the stack; closed first

  std::size_t runStart = 0;
  // Must run before the style variables change, since it stamps the run with their present values.
  // An empty run emits nothing, so adjacent tags leave no blank spans.
  auto flush = [&](std::size_t end) {
    if (end > runStart) {
      TextSpan span;
      span.begin = runStart;
      span.length = end - runStart;
      span.bold = bold > 0;
      if (colorDepth > 0) span.color = colors[colorDepth - 1];
      out.push_back(span);
    }
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      flush(i);
      TextSpan br;
      br.kind = TextSpan::Kind::LineBreak;
      br.begin = i;
      out.push_back(br);
      runStart = ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
      ++i;
      continue;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    // Each branch either applies a known tag (flushing the text before it)
    // or leaves `known` false so that the '<' is kept as a character.
    bool known = false;
    if (tag == "b") {
      flush(i);
      ++bold;
      known = true;
    } else if (tag == "/b" && bold > 0) {
      flush(i);
      --bold;
      known = true;
    } else if (tag.starts_with("color=")) {
      if (const auto color = ParseHexColor(tag.substr(6))) {
        flush(i);
        // A seventeenth open colour is only counted: text keeps the sixteenth, and the count lets
        // closing tags still pair up.
        if (colorDepth < kMaxColors)
          colors[colorDepth++] = *color;
        else
          ++colorOverflow;
        known = true;
      }
    } else if (tag == "/color" && (colorDepth > 0 || colorOverflow > 0)) {
      flush(i);
      if (colorOverflow > 0)
        --colorOverflow;
      else
        --colorDepth;
      known = true;
    } else if (tag.starts_with("sprite=")) {
      const std::string_view digits = tag.substr(7);
      int index = -1;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // from_chars stops at the first non-digit, so the end check rejects "3x"; the sign check
      // rejects "-1".
      if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size() && index >= 0) {
        flush(i);
        TextSpan sprite;
        sprite.kind = TextSpan::Kind::Sprite;
        sprite.begin = i;
        sprite.length = close + 1 - i;
        sprite.sprite = index;
        sprite.bold = bold > 0;
        if (colorDepth > 0) sprite.color = colors[colorDepth - 1];
        out.push_back(sprite);
        known = true;
      }
    }
    if (known) {
      i = close + 1;
      runStart = i;
    } else {
      // Steps past the '<' alone, so a real tag further on is still found: in "a < b <b>" the
      // first candidate is " b <b", then "<b>" is read.
      ++i;
    }
  }
  flush(text.size());
}

}  // namespace engine::ui
