// A rich-text label (markup in rich_text.h) drawn in its element's
// rectangle: font size in canvas units, alignment, colour, word wrap, and a
// sprite set for <sprite=N>. Tag colours replace the label's colour; the
// label's alpha (and a button's state tint) still applies to them.
//
// The text is parsed and laid out only when the text, the size, the box or
// the screen scale changes; glyph runs are cached textures of the renderer,
// so a label that does not change costs no allocation per frame. Glyphs are
// rasterised at font size × canvas scale; the element's own scale (a panel
// popping open) stretches the cached runs rather than re-rendering them.
//
// An outline (a ring of the same glyphs in another colour, drawn under them)
// keeps a caption readable on any picture: `SetOutline` edges every text run;
// `SetTagEdges` edges the runs a <color> tag paints, each in whichever of two
// colours stands out more against its own, so a black word and a white word
// on the same plate both read. Sprites are never edged.
//
// Unlike images, labels catch no presses unless `raycastTarget` is set: a
// score or a caption over the tap area must not swallow the player's taps.
#pragma once

struct SDL_Texture;

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Label : public Graphic {
 public:
  Label();
  explicit Label(std::string_view text);
  Label(const Label& other);
  Component* CloneTo(GameObject& target) const override;

  const std::string& Text() const { return text_; }
  // Setting the same text again changes nothing (no new layout).
  void SetText(std::string_view text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float canvasUnits);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  // One line that never grows out of its box: a text wider than the box is
  // drawn at the font size that makes it fit (a counter's many digits).
  bool ShrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool shrink);
  // The width of the text as drawn in the present rectangle, in canvas units.
  float DrawnWidth();
  // Draws the whole text bold (as if inside <b>).
  bool Bold() const { return bold_; }
  void SetBold(bool bold);

  // An edge of `width` canvas units in `color`; width 0 draws none.
  struct Outline {
    Color color = Color::Clear();
    float width = 0;
    bool Shown() const { return width > 0 && color.a > 0; }
  };
  const Outline& GetOutline() const { return outline_; }
  void SetOutline(Outline outline) { outline_ = outline; }
  // Runs with a colour of their own: edged `width` wide in `light` or `dark`,
  // whichever contrasts more with that colour (instead of the outline).
  void SetTagEdges(Color light, Color dark, float width);
  // The edge drawn around a run painted `runColor` (tagged: by a <color> tag).
  Outline EdgeFor(Color runColor, bool tagged) const;

  const std::vector<const Sprite*>& SpriteSet() const { return spriteSet_; }
  void SetSpriteSet(std::vector<const Sprite*> sprites);
  // The sprites of ids like "ui/digits/digit_0", in order.
  void SetSpriteSet(const std::vector<std::string>& ids);

  // The spans of the present text.
  const std::vector<TextSpan>& Spans();
  // Width of the text on one line (no wrapping) and height of the text
  // wrapped in the present width, in canvas units at the present screen.
  float PreferredWidth();
  float PreferredHeight();
  // Number of lines as drawn in the present rectangle.
  int LineCount();
  // How many times the text was laid out (tests pin caching).
  std::uint64_t LayoutCount() const { return layouts_; }

  void Draw(const DrawContext& context) override;
  // Every picture of the sprite set at the size a line of them is drawn,
  // so a number that gains a digit shows it at once.
  void Prepare(const DrawContext& context) override;

 private:
  struct Key {
    std::uint64_t version = ~0ull;
    int pixelSize = 0;
    float boxWidth = -1, boxHeight = -1;
    bool wrap = true;
    Alignment alignment = Alignment::MiddleCenter;
    friend bool operator==(const Key&, const Key&) = default;
  };
  float CanvasScale() const;
  // Draws `texture` at the eight points `edge.width` around `rect`, tinted.
  void DrawEdge(const DrawContext& context, SDL_Texture* texture, const Rect& rect, const Outline& edge,
                float alpha) const;
  // Lays out for a box of `boxPx` pixels at `scale` px per canvas unit.
  void EnsureLayout(float scale, Vec2 boxPx);
  void Changed() { ++version_; }

  // Spans and lines a label has room for from its first layout on.
  static constexpr std::size_t kSpansAhead = 16, kLinesAhead = 4;

  std::string text_;
  float fontSize_ = 36;
  Alignment alignment_ = Alignment::MiddleCenter;
  bool wrap_ = true;
  bool shrinkToFit_ = false;
  int drawnPixelSize_ = 0;
  bool bold_ = false;
  Outline outline_;
  Color tagLight_ = Color::White(), tagDark_ = Color::Black();
  float tagEdge_ = 0;
  std::vector<const Sprite*> spriteSet_;

  std::uint64_t version_ = 0;
  std::uint64_t parsedVersion_ = ~0ull;
  std::vector<TextSpan> spans_;
  Key laidOut_;
  TextLayoutResult layout_;
  std::uint64_t layouts_ = 0;
};

}  // namespace engine::ui
