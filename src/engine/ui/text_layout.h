// Lays rich-text spans out in lines: word wrap at spaces within a width,
// line breaks, inline sprites as tall as the font's height, alignment in a
// box. Works in whatever units the metrics measure (the label uses screen
// pixels at the size it draws, so wrapping matches what is seen).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

// Measures text of one font size.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Advance width of `utf8` (no line breaks) in regular or bold.
  virtual float Width(std::string_view utf8, bool bold) const = 0;
  // Distance from one line's top to the next's.
  virtual float LineHeight() const = 0;
  // Width / height of sprite `index` of the set; 0 or less when there is no
  // such sprite (it then takes no room and is not drawn).
  virtual float SpriteAspect(int index) const = 0;
};

// One drawn piece of a line: a run of characters of one style, or a sprite.
struct PlacedSpan {
  std::size_t span = 0;          // index into the spans
  std::size_t begin = 0, length = 0;  // Text: the characters of the source
  float x = 0, y = 0;            // top-left, from the box's top-left, y down
  float width = 0, height = 0;
  int line = 0;                  // from 0
};

struct TextLayoutResult {
  std::vector<PlacedSpan> pieces;
  std::vector<float> lineWidths;
  float width = 0;   // the widest line
  float height = 0;  // all lines
  void Clear() {
    pieces.clear();
    lineWidths.clear();
    width = height = 0;
  }
};

// Lays `spans` of `text` out. `wrapWidth` <= 0 never wraps. A word wider
// than the width is kept whole on its own line. The pieces are aligned by
// `alignment` in a box of `boxWidth` x `boxHeight` (lines hang down from the
// top for Upper, are centred for Middle, sit on the bottom for Lower). `out`
// keeps its capacity.
void LayOutText(std::string_view text, const std::vector<TextSpan>& spans, const TextMetrics& metrics,
                float wrapWidth, Alignment alignment, float boxWidth, float boxHeight, TextLayoutResult& out);

}  // namespace engine::ui
