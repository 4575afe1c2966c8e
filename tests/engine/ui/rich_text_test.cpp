// Rich-text markup: which tags are understood, what is drawn as written, and
// how the spans are measured and laid out in lines.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"

#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace {

using engine::Color;
using engine::ui::Alignment;
using engine::ui::TextSpan;
using Kind = TextSpan::Kind;

// A span as the tests spell it: its text (or "<sprite N>" / "\n"), bold, colour.
struct Expect {
  std::string text;
  bool bold = false;
  std::optional<Color> color;
  int sprite = -1;
};

std::vector<Expect> Describe(std::string_view text) {
  std::vector<TextSpan> spans;
  engine::ui::ParseRichText(text, spans);
  std::vector<Expect> out;
  for (const TextSpan& s : spans) {
    switch (s.kind) {
      case Kind::Text: out.push_back({std::string(text.substr(s.begin, s.length)), s.bold, s.color}); break;
      case Kind::Sprite: out.push_back({"<sprite>", s.bold, s.color, s.sprite}); break;
      case Kind::LineBreak: out.push_back({"\n"}); break;
    }
  }
  return out;
}

bool operator==(const Expect& a, const Expect& b) {
  return a.text == b.text && a.bold == b.bold && a.color == b.color && a.sprite == b.sprite;
}

std::ostream& operator<<(std::ostream& os, const Expect& e) {
  os << "{\"" << e.text << "\"" << (e.bold ? " bold" : "");
  if (e.color) os << " rgba(" << e.color->r << "," << e.color->g << "," << e.color->b << "," << e.color->a << ")";
  if (e.sprite >= 0) os << " sprite " << e.sprite;
  return os << "}";
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreenHalf{0, 1, 0, 128.0f / 255};

TEST(RichTextParse, TagsAndPlainText) {
  struct Case {
    const char* text;
    std::vector<Expect> spans;
  };
  const Case cases[] = {
      {"plain", {{"plain"}}},
      {"", {}},
      {"a <b>bold</b> word", {{"a "}, {"bold", true}, {" word"}}},
      {"<b>out <b>in</b> out</b>", {{"out ", true}, {"in", true}, {" out", true}}},
      {"<color=#FF0000>red</color>", {{"red", false, kRed}}},
      {"<color=#00FF0080>half</color>", {{"half", false, kGreenHalf}}},
      {"<color=#ff0000>x<color=#00ff0080>y</color>z</color>",
       {{"x", false, kRed}, {"y", false, kGreenHalf}, {"z", false, kRed}}},
      {"<b><color=#FF0000>both</color></b>", {{"both", true, kRed}}},
      {"score <sprite=3><sprite=12>", {{"score "}, {"<sprite>", false, {}, 3}, {"<sprite>", false, {}, 12}}},
      {"one\ntwo", {{"one"}, {"\n"}, {"two"}}},
      {"\n\n", {{"\n"}, {"\n"}}},
      // Unknown or malformed markup is text, as written.
      {"<i>it</i>", {{"<i>it</i>"}}},
      {"a < b > c", {{"a < b > c"}}},
      {"</b>no bold open", {{"</b>no bold open"}}},
      {"</color>x", {{"</color>x"}}},
      {"<color=red>r</color>", {{"<color=red>r</color>"}}},
      {"<color=#12345>x", {{"<color=#12345>x"}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x"}}},
      {"<sprite=>x", {{"<sprite=>x"}}},
      {"<sprite=-1>x", {{"<sprite=-1>x"}}},
      {"<sprite=2a>x", {{"<sprite=2a>x"}}},
      {"open <b", {{"open <b"}}},
      {"<size=40>big</size>", {{"<size=40>big</size>"}}},
      {"<b>unclosed", {{"unclosed", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(c.text), c.spans);
  }
}

TEST(RichTextParse, HexColours) {
  EXPECT_EQ(engine::ui::ParseHexColor("#000000"), (Color{0, 0, 0, 1}));
  EXPECT_EQ(engine::ui::ParseHexColor("#FFFFFF00"), (Color{1, 1, 1, 0}));
  EXPECT_EQ(engine::ui::ParseHexColor("#ff8000")->g, 128.0f / 255);
  EXPECT_FALSE(engine::ui::ParseHexColor("FF0000"));
  EXPECT_FALSE(engine::ui::ParseHexColor("#FF00"));
  EXPECT_FALSE(engine::ui::ParseHexColor("#FF00000"));
}

// Every character is 10 wide (bold 12), lines are 20 high, sprite i has an
// aspect of i / 2 (sprite 0 is missing).
class FixedMetrics : public engine::ui::TextMetrics {
 public:
  float Width(std::string_view utf8, bool bold) const override {
    return static_cast<float>(utf8.size()) * (bold ? 12.0f : 10.0f);
  }
  float LineHeight() const override { return 20; }
  float SpriteAspect(int index) const override { return index / 2.0f; }
};

struct Laid {
  engine::ui::TextLayoutResult result;
  std::string text;
  std::vector<TextSpan> spans;
  // The drawn text of each piece ("#n" for sprite n) with its x and line.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    for (const auto& p : result.pieces) {
      const TextSpan& s = spans[p.span];
      std::string what = s.kind == Kind::Sprite ? "#" + std::to_string(s.sprite) : text.substr(p.begin, p.length);
      out.push_back(what + "@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(p.line));
    }
    return out;
  }
};

Laid LayOut(std::string text, float wrap, Alignment alignment = Alignment::UpperLeft, float boxW = 0,
            float boxH = 0) {
  Laid l;
  l.text = std::move(text);
  engine::ui::ParseRichText(l.text, l.spans);
  engine::ui::LayOutText(l.text, l.spans, FixedMetrics(), wrap, alignment, boxW, boxH, l.result);
  return l;
}

TEST(RichTextLayout, MeasuresBoldSpritesAndLineBreaks) {
  struct Case {
    const char* text;
    float width, height;
  };
  const Case cases[] = {
      {"abc", 30, 20},
      {"<b>abc</b>", 36, 20},
      {"ab<b>cd</b>", 44, 20},
      {"<color=#FF0000>abc</color>", 30, 20},  // colour takes no room
      {"<sprite=4>", 40, 20},                  // aspect 2 at line height 20
      {"a<sprite=2>b", 40, 20},
      {"<sprite=0>ab", 20, 20},                // missing sprite takes no room
      {"ab\ncdef", 40, 40},
      {"ab\n", 20, 40},                        // a final break opens an empty line
      {"", 0, 0},
      {"<i>x</i>", 80, 20},                    // unknown tags measured as the text they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Laid l = LayOut(c.text, 0);
    EXPECT_FLOAT_EQ(l.result.width, c.width);
    EXPECT_FLOAT_EQ(l.result.height, c.height);
  }
}

TEST(RichTextLayout, WrapsAtSpacesAndKeepsLongWordsWhole) {
  // Width 100 holds ten characters.
  EXPECT_EQ(LayOut("aaaa bbbb cccc", 100).Pieces(), (std::vector<std::string>{"aaaa bbbb@0,0", "cccc@0,1"}));
  EXPECT_EQ(LayOut("aaaaaaaaaaaa bb", 100).Pieces(), (std::vector<std::string>{"aaaaaaaaaaaa@0,0", "bb@0,1"}));
  // A word made of styled parts and sprites wraps as one word.
  EXPECT_EQ(LayOut("aaaaaaa bb<b>cc</b><sprite=2>", 100).Pieces(),
            (std::vector<std::string>{"aaaaaaa@0,0", "bb@0,1", "cc@20,1", "#2@44,1"}));
  // Without a width nothing wraps.
  EXPECT_EQ(LayOut("aaaa bbbb cccc", 0).Pieces(), (std::vector<std::string>{"aaaa bbbb cccc@0,0"}));
  // An explicit break resets the line.
  EXPECT_EQ(LayOut("aaaa\nbbbb cccc", 100).Pieces(),
            (std::vector<std::string>{"aaaa@0,0", "bbbb cccc@0,1"}));
}

TEST(RichTextLayout, AlignsEachLineInTheBox) {
  // Box 200 x 100; lines of 40 and 20.
  const Laid centre = LayOut("abcd\nef", 0, Alignment::MiddleCenter, 200, 100);
  ASSERT_EQ(centre.result.pieces.size(), 2u);
  EXPECT_FLOAT_EQ(centre.result.pieces[0].x, 80);
  EXPECT_FLOAT_EQ(centre.result.pieces[1].x, 90);
  EXPECT_FLOAT_EQ(centre.result.pieces[0].y, 30);  // (100 - 40) / 2
  const Laid lowerRight = LayOut("abcd\nef", 0, Alignment::LowerRight, 200, 100);
  EXPECT_FLOAT_EQ(lowerRight.result.pieces[0].x, 160);
  EXPECT_FLOAT_EQ(lowerRight.result.pieces[1].x, 180);
  EXPECT_FLOAT_EQ(lowerRight.result.pieces[1].y, 80);
}

TEST(RichTextLayout, LayingOutAChangedScoreAgainAllocatesNothing) {
  // A score label laid out again after each point: once its buffers have
  // held the text's pieces and its longest word, a new text of the same
  // shape reuses them.
  const char* texts[] = {"<b>Score</b> <sprite=2><sprite=3> 1234 best 98765", "<b>Score</b> <sprite=3><sprite=2> 1235 best 98765",
                         "<b>Score</b> <sprite=2><sprite=2> 9999 best 98765"};
  Laid l = LayOut(texts[0], 200);
  const std::size_t pieces = l.result.pieces.size();
  for (const char* text : texts) {
    l.text = text;
    engine::ui::ParseRichText(l.text, l.spans);
    testing_support::AllocationScope layout;
    engine::ui::LayOutText(l.text, l.spans, FixedMetrics(), 200, Alignment::UpperLeft, 0, 0, l.result);
    EXPECT_EQ(layout.Count(), 0u) << text;
    EXPECT_EQ(l.result.pieces.size(), pieces) << text;
  }
}

}  // namespace
