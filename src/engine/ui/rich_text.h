// The markup of interface labels. Understood tags:
//   <b> … </b>                 bold (nests)
//   <color=#RRGGBB> … </color> colour; #RRGGBBAA also sets the alpha (nests)
//   <sprite=N>                 picture N of the label's sprite set, inline
// and the newline character as a line break. Anything else between '<' and
// '>' — unknown tags, a closing tag with nothing open, a malformed colour — is
// plain text and is drawn as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine::ui {

struct TextSpan {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  // Text: the characters, as a range of the source text (no tags inside).
  std::size_t begin = 0, length = 0;
  bool bold = false;
  std::optional<Color> color;  // none: the label's own colour
  int sprite = -1;             // Sprite: index into the sprite set
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits `text` into spans, in order; consecutive characters of one style
// form one span. `out` is cleared first and keeps its capacity.
void ParseRichText(std::string_view text, std::vector<TextSpan>& out);

// The colour of "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine::ui
