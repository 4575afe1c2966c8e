/*
 * Turns marked-up text into placed pieces and draws them as glyph textures and sprites. Changes to
 * the text, font size, boldness, shrinking or sprite set raise version_; Spans() parses again when
 * its version is behind, and EnsureLayout() lays out again when its key differs, measuring through
 * FontMetrics. The layout is kept in pixels with y down, so the size queries divide by the canvas
 * scale and Draw() also flips y. Pieces point into spans_ and text_ by index, so Draw() and
 * Prepare() call EnsureLayout() before reading them.
 */
#include "engine/ui/label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/fonts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/contrast.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Metrics of the display font at one pixel size.
class FontMetrics : public TextMetrics {
 public:
  // Holds a reference to the sprite list, not a copy, so the list must outlive the metrics; the
  // users below keep them for one call only.
  FontMetrics(int pixelSize, const std::vector<const Sprite*>& sprites)
      : regular_(Fonts::Get(pixelSize, FontStyle::Regular)), bold_(Fonts::Get(pixelSize, FontStyle::Bold)),
        sprites_(sprites) {}

  // A missing font, an empty run or an SDL_ttf error measures as 0. The scratch string is reused
  // so that measuring run after run need not allocate each time.
  float Width(std::string_view utf8, bool bold) const override {
    TTF_Font* font = bold ? bold_ : regular_;
    if (!font || utf8.empty()) return 0;
    scratch_.assign(utf8);  // SDL_ttf wants a terminated string
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }
  float LineHeight() const override { return regular_ ? static_cast<float>(TTF_FontLineSkip(regular_)) : 0; }
  // Width over height: a 60 by 100 picture gives 0.6. An index outside the set, a null entry or a
  // picture without height gives 0.
  float SpriteAspect(int index) const override {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites_.size() || !sprites_[index]) return 0;
    const Vec2 size = sprites_[index]->SvgSize();
    return size.y > 0 ? size.x / size.y : 0;
  }
  TTF_Font* Font(bool bold) const { return bold ? bold_ : regular_; }

 private:
  TTF_Font* regular_;
  TTF_Font* bold_;
  const std::vector<const Sprite*>& sprites_;
  mutable std::string scratch_;
};

// Rounds to the nearest pixel but not below 1: 36 units at scale 1.5 give 54, at scale 0.01 they
// give 1.
int PixelSizeOf(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

}  // namespace

Label::Label() { raycastTarget = false; }

// No Changed() is needed here: version_ and parsedVersion_ start out different, so the first use
// parses anyway.
Label::Label(std::string_view text) : Label() { text_ = text; }

// Copies the text and settings but none of the caches, so the copy parses and lays out on its own
// first use. A new setting must be added to this list by hand, or clones lose it.
Label::Label(const Label& other)
    : Graphic(other), text_(other.text_), fontSize_(other.fontSize_), alignment_(other.alignment_),
      wrap_(other.wrap_), shrinkToFit_(other.shrinkToFit_), bold_(other.bold_), outline_(other.outline_), tagLight_(other.tagLight_),
      tagDark_(other.tagDark_), tagEdge_(other.tagEdge_), spriteSet_(other.spriteSet_) {}

// Edges change neither spans nor layout, and Draw() picks them afresh each time, so the version
// stays as it is.
void Label::SetTagEdges(Color light, Color dark, float width) {
  tagLight_ = light;
  tagDark_ = dark;
  tagEdge_ = width;
}

// With no tag edge width set, tagged runs fall back to the ordinary outline.
Label::Outline Label::EdgeFor(Color runColor, bool tagged) const {
  if (tagged && tagEdge_ > 0) return {MoreContrasting(runColor, tagLight_, tagDark_), tagEdge_};
  return outline_;
}

void Label::DrawEdge(const DrawContext& context, SDL_Texture* texture, const Rect& rect, const Outline& edge,
                     float alpha) const {
  // Eight stamps on a circle: round enough at the widths captions use.
  static constexpr float kRing[8][2] = {{1, 0},  {0.7071f, 0.7071f},  {0, 1},  {-0.7071f, 0.7071f},
                                        {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
  // The diagonal offsets are 0.7071 each way, so all stamps lie at the same distance: a width of 2
  // moves them about 1.41 in x and y. The run's alpha scales the edge's, so both fade together.
  for (const auto& d : kRing) {
    Quad quad = context.QuadOf({rect.x + d[0] * edge.width, rect.y + d[1] * edge.width, rect.width, rect.height});
    quad.tint = {edge.color.r, edge.color.g, edge.color.b, edge.color.a * alpha};
    quad.material = material.get();
    context.graphics->DrawTexture(texture, quad);
  }
}

Component* Label::CloneTo(GameObject& target) const { return &target.AddComponent<Label>(*this); }

void Label::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
}

void Label::SetFontSize(float canvasUnits) {
  if (canvasUnits == fontSize_) return;
  fontSize_ = canvasUnits;
  Changed();
}

void Label::SetAlignment(Alignment alignment) {
  alignment_ = alignment;  // part of the layout key
}

// Needs no Changed(), since the flag is compared as part of the layout key.
void Label::SetWrap(bool wrap) { wrap_ = wrap; }

void Label::SetShrinkToFit(bool shrink) {
  if (shrink == shrinkToFit_) return;
  shrinkToFit_ = shrink;
  Changed();
}

// The layout is in pixels, hence the division. With shrink to fit this is the width after
// shrinking, and without a RectTransform the box counts as empty.
float Label::DrawnWidth() {
  const float scale = CanvasScale();
  const auto* rect = Object().GetComponent<RectTransform>();
  EnsureLayout(scale, (rect ? rect->Size() : Vec2{}) * scale);
  return layout_.width / scale;
}

void Label::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}

// Raises the version even for an equal set, so calling this every frame would parse and lay out
// every frame.
void Label::SetSpriteSet(std::vector<const Sprite*> sprites) {
  spriteSet_ = std::move(sprites);
  Changed();
}

void Label::SetSpriteSet(const std::vector<std::string>& ids) {
  std::vector<const Sprite*> sprites;
  sprites.reserve(ids.size());
  // Each id gets one entry, in order, so that <sprite=N> keeps meaning the id at index N.
  for (const std::string& id : ids) sprites.push_back(Sprite::Get(id));
  SetSpriteSet(std::move(sprites));
}

// The returned list is the label's own and is refilled after a change, so references into it
// should not be kept across setters.
const std::vector<TextSpan>& Label::Spans() {
  if (parsedVersion_ != version_) {
    // Room for the texts of play (a number that gains a digit, a tag more),
    // so a changing label does not grow its lists mid-run.
    spans_.reserve(kSpansAhead);
    ParseRichText(text_, spans_);
    // Boldness is written into the parsed spans, which is why SetBold() has to force a new parse.
    if (bold_)
      for (TextSpan& s : spans_) s.bold = true;
    parsedVersion_ = version_;
    // Checked once per parse, not per frame, so a bad index does not flood the log. A negative
    // index turns into a huge unsigned one and is caught by the same comparison.
    for (const TextSpan& s : spans_)
      if (s.kind == TextSpan::Kind::Sprite &&
          (static_cast<std::size_t>(s.sprite) >= spriteSet_.size() || !spriteSet_[s.sprite]))
        log::Warning("Label \"" + Object().Name() + "\": <sprite=" + std::to_string(s.sprite) +
                     "> is not in its sprite set of " + std::to_string(spriteSet_.size()) +
                     "; it is left out");
  }
  return spans_;
}

float Label::CanvasScale() const {
  const Canvas* canvas = Object().GetComponentInParent<Canvas>();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

void Label::EnsureLayout(float scale, Vec2 boxPx) {
  // The key holds the size before shrinking. shrinkToFit_ is not in it, so its setter must raise
  // the version.
  const Key key{version_, PixelSizeOf(fontSize_, scale), boxPx.x, boxPx.y, wrap_, alignment_};
  if (key == laidOut_) return;
  const std::vector<TextSpan>& spans = Spans();
  layout_.pieces.reserve(kSpansAhead);
  layout_.lineWidths.reserve(kLinesAhead);
  int pixelSize = key.pixelSize;
  if (shrinkToFit_) {
    // One line, made smaller until it is no wider than the box.
    const FontMetrics metrics(pixelSize, spriteSet_);
    // The 0 stands for no wrap width, so shrinking overrides wrap_.
    LayOutText(text_, spans, metrics, 0, alignment_, boxPx.x, boxPx.y, layout_);
    if (boxPx.x > 0 && layout_.width > boxPx.x) {
      // Scales the size by box over text width: 40 px text 200 wide in a box of 150 becomes 30 px.
      // The cast rounds down, since rounding up could make the text too wide again; the result is
      // laid out once more, not searched for.
      pixelSize = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * boxPx.x / layout_.width));
      const FontMetrics smaller(pixelSize, spriteSet_);
      LayOutText(text_, spans, smaller, 0, alignment_, boxPx.x, boxPx.y, layout_);
    }
  } else {
    const FontMetrics metrics(pixelSize, spriteSet_);
    LayOutText(text_, spans, metrics, wrap_ ? boxPx.x : 0, alignment_, boxPx.x, boxPx.y, layout_);
  }
  // Draw() must fetch its fonts at this size, as the pieces were measured with it.
  drawnPixelSize_ = pixelSize;
  laidOut_ = key;
  ++layouts_;
}

// Lays out into a local result, so the cached layout for drawing and its count stay untouched.
// Shrinking is ignored: this is the width at the full font size.
float Label::PreferredWidth() {
  const float scale = CanvasScale();
  const FontMetrics metrics(PixelSizeOf(fontSize_, scale), spriteSet_);
  TextLayoutResult unwrapped;
  LayOutText(text_, Spans(), metrics, 0, Alignment::UpperLeft, 0, 0, unwrapped);
  return unwrapped.width / scale;
}

float Label::PreferredHeight() {
  const float scale = CanvasScale();
  const auto* rect = Object().GetComponent<RectTransform>();
  const Vec2 size = rect ? rect->Size() : Vec2{};
  EnsureLayout(scale, size * scale);
  return layout_.height / scale;
}

int Label::LineCount() {
  const float scale = CanvasScale();
  const auto* rect = Object().GetComponent<RectTransform>();
  const Vec2 size = rect ? rect->Size() : Vec2{};
  EnsureLayout(scale, size * scale);
  return static_cast<int>(layout_.lineWidths.size());
}

void Label::Prepare(const DrawContext& context) {
  if (spriteSet_.empty()) return;
  const float scale = context.scale;
  EnsureLayout(scale, context.rect.Size() * scale);
  // A sprite is as tall as the line it stands in: one drawn now tells it.
  const auto drawn = std::find_if(layout_.pieces.begin(), layout_.pieces.end(), [&](const PlacedSpan& piece) {
    return spans_[piece.span].kind == TextSpan::Kind::Sprite;
  });
  // Without a sprite in the present text there is no line height to go by, so nothing is made
  // ahead.
  if (drawn == layout_.pieces.end()) return;
  const float lineHeight = drawn->height;
  const float top = context.rect.y + context.rect.height;
  Quad quad = context.QuadOf({context.rect.x + drawn->x / scale, top - (drawn->y + drawn->height) / scale,
                              drawn->width / scale, drawn->height / scale});
  quad.tint = DrawnColor();
  quad.material = material.get();
  for (const Sprite* sprite : spriteSet_) {
    const Vec2 own = sprite ? sprite->SvgSize() : Vec2{};
    if (own.x <= 0 || own.y <= 0) continue;
    const float aspect = own.x / own.y;
    // Each picture keeps its own proportions at the shared height: aspect 0.6 on a line of 50 px
    // asks for 30 by 50.
    context.graphics->Prepare(*sprite, quad,
                              {static_cast<int>(aspect * lineHeight + 0.5f), static_cast<int>(lineHeight + 0.5f)});
  }
}

void Label::Draw(const DrawContext& context) {
  const float scale = context.scale;
  EnsureLayout(scale, context.rect.Size() * scale);
  if (layout_.pieces.empty()) return;
  const int pixelSize = drawnPixelSize_;
  TTF_Font* regular = Fonts::Get(pixelSize, FontStyle::Regular);
  TTF_Font* boldFont = Fonts::Get(pixelSize, FontStyle::Bold);
  const Color base = DrawnColor();
  const Color tint = stateTint;
  // Layout pixels (y down from the box's top) to own units (y up).
  const float top = context.rect.y + context.rect.height;
  for (const PlacedSpan& piece : layout_.pieces) {
    const TextSpan& span = spans_[piece.span];
    // With a top of 20 and scale 2, a piece at y 10 and 30 high spans 0 to 15 in own units: 5
    // below the top.
    const Rect local{context.rect.x + piece.x / scale, top - (piece.y + piece.height) / scale, piece.width / scale,
                     piece.height / scale};
    Quad quad = context.QuadOf(local);
    if (quad.dst.w <= 0 || quad.dst.h <= 0) continue;
    Color c = base;
    // A tag colour bypasses DrawnColor(), so the state tint and the label's alpha are multiplied
    // in here.
    if (span.color) c = {span.color->r * tint.r, span.color->g * tint.g, span.color->b * tint.b,
                         span.color->a * color.a * tint.a};
    quad.tint = c;
    quad.material = material.get();
    if (span.kind == TextSpan::Kind::Sprite) {
      context.graphics->DrawSprite(*spriteSet_[span.sprite], quad,
                                   {static_cast<int>(piece.width + 0.5f), static_cast<int>(piece.height + 0.5f)});
      continue;
    }
    // The piece's range counts bytes of the raw text, markup included, so it fits only the text it
    // was laid out from.
    const TextRun& run =
        context.graphics->Text(span.bold ? boldFont : regular, std::string_view(text_).substr(piece.begin, piece.length));
    if (!run.texture) continue;
    // The run's texture may be a pixel taller than the line; draw it at its
    // own size, top-aligned in the line.
    const Rect runRect{local.x, top - piece.y / scale - run.height / scale, run.width / scale, run.height / scale};
    // The edge goes first so the glyphs cover its inner part. It is chosen against the tinted
    // colour, the one really seen.
    if (const Outline edge = EdgeFor(c, span.color.has_value()); edge.Shown())
      DrawEdge(context, run.texture, runRect, edge, c.a);
    quad = context.QuadOf(runRect);
    quad.tint = c;
    quad.material = material.get();
    context.graphics->DrawTexture(run.texture, quad);
  }
}

}  // namespace engine::ui
