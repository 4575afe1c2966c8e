#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine::ui {
namespace {

struct Segment {
  std::size_t span;
  std::size_t begin, length;
  float width, height;
  bool sprite;
};

// The word being gathered, kept between layouts so that laying out a label
// again (a score that changed) allocates nothing once it has held its
// longest word.
std::vector<Segment>& WordScratch() {
  static thread_local std::vector<Segment> word;
  word.clear();
  return word;
}

class Builder {
 public:
  Builder(std::string_view text, const std::vector<TextSpan>& spans, const TextMetrics& metrics, float wrapWidth,
          TextLayoutResult& out)
      : text_(text), spans_(spans), metrics_(metrics), wrap_(wrapWidth), out_(out),
        lineHeight_(metrics.LineHeight()), word_(WordScratch()) {}

  void Run() {
    for (std::size_t s = 0; s < spans_.size(); ++s) {
      const TextSpan& span = spans_[s];
      switch (span.kind) {
        case TextSpan::Kind::LineBreak:
          FlushWord();
          EndLine();
          break;
        case TextSpan::Kind::Sprite: {
          const float aspect = metrics_.SpriteAspect(span.sprite);
          // A sprite is a character of the word it touches: digits drawn as
          // sprites never wrap apart.
          if (aspect > 0) AddToWord({s, span.begin, span.length, aspect * lineHeight_, lineHeight_, true});
          break;
        }
        case TextSpan::Kind::Text: AddText(s, span); break;
      }
    }
    FlushWord();
    if (lineOpen_) EndLine();
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t'; }

  void AddText(std::size_t s, const TextSpan& span) {
    std::size_t i = span.begin;
    const std::size_t end = span.begin + span.length;
    while (i < end) {
      std::size_t j = i;
      const bool space = IsSpace(text_[i]);
      while (j < end && IsSpace(text_[j]) == space) ++j;
      const std::string_view chars = text_.substr(i, j - i);
      if (space) {
        FlushWord();
        spaceWidth_ += metrics_.Width(chars, span.bold);
        lineOpen_ = true;
      } else {
        AddToWord({s, i, j - i, metrics_.Width(chars, span.bold), lineHeight_, false});
      }
      i = j;
    }
  }

  void AddToWord(const Segment& seg) {
    word_.push_back(seg);
    wordWidth_ += seg.width;
  }

  void FlushWord() {
    if (word_.empty()) return;
    if (wrap_ > 0 && x_ > 0 && x_ + spaceWidth_ + wordWidth_ > wrap_) {
      EndLine();  // the spaces at the break are dropped
    }
    x_ += spaceWidth_;
    spaceWidth_ = 0;
    for (const Segment& seg : word_) Place(seg);
    word_.clear();
    wordWidth_ = 0;
    lineOpen_ = true;
  }

  void Place(const Segment& seg) {
    if (!seg.sprite && out_.pieces.size() > lineFirstPiece_) {
      PlacedSpan& last = out_.pieces.back();
      // Same span on the same line: everything between is this span's own
      // spaces, so one piece draws it all.
      if (last.span == seg.span && spans_[last.span].kind == TextSpan::Kind::Text) {
        last.length = seg.begin + seg.length - last.begin;
        last.width = x_ + seg.width - last.x;
        x_ += seg.width;
        return;
      }
    }
    PlacedSpan piece;
    piece.span = seg.span;
    piece.begin = seg.begin;
    piece.length = seg.length;
    piece.x = x_;
    piece.y = static_cast<float>(lines_) * lineHeight_;
    piece.width = seg.width;
    piece.height = seg.height;
    piece.line = lines_;
    out_.pieces.push_back(piece);
    x_ += seg.width;
  }

  void EndLine() {
    float width = 0;
    for (std::size_t p = lineFirstPiece_; p < out_.pieces.size(); ++p) {
      PlacedSpan& piece = out_.pieces[p];
      // A merged piece is measured whole, as it is drawn.
      if (spans_[piece.span].kind == TextSpan::Kind::Text)
        piece.width = metrics_.Width(text_.substr(piece.begin, piece.length), spans_[piece.span].bold);
      width = std::max(width, piece.x + piece.width);
    }
    out_.lineWidths.push_back(width);
    ++lines_;
    lineFirstPiece_ = out_.pieces.size();
    x_ = 0;
    spaceWidth_ = 0;
    lineOpen_ = true;  // a line break opens the next line, even if it stays empty
  }

  std::string_view text_;
  const std::vector<TextSpan>& spans_;
  const TextMetrics& metrics_;
  float wrap_;
  TextLayoutResult& out_;
  float lineHeight_;
  std::vector<Segment>& word_;
  float wordWidth_ = 0;
  float spaceWidth_ = 0;
  float x_ = 0;
  int lines_ = 0;
  std::size_t lineFirstPiece_ = 0;
  bool lineOpen_ = false;
};

}  // namespace

void LayOutText(std::string_view text, const std::vector<TextSpan>& spans, const TextMetrics& metrics,
                float wrapWidth, Alignment alignment, float boxWidth, float boxHeight, TextLayoutResult& out) {
  out.Clear();
  Builder(text, spans, metrics, wrapWidth, out).Run();
  const float lineHeight = metrics.LineHeight();
  out.height = static_cast<float>(out.lineWidths.size()) * lineHeight;
  for (float w : out.lineWidths) out.width = std::max(out.width, w);
  const Vec2 f = AlignmentFraction(alignment);
  const float top = (boxHeight - out.height) * f.y;
  for (PlacedSpan& piece : out.pieces) {
    const auto line = static_cast<std::size_t>(piece.line);
    const float lineWidth = line < out.lineWidths.size() ? out.lineWidths[line] : 0;
    piece.x += (boxWidth - lineWidth) * f.x;
    piece.y += top;
  }
}

}  // namespace engine::ui
