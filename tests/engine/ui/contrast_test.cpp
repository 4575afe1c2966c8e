// The contrast ratio of two colours, and the edge a label draws around a run
// of its own colour or of a colour tag.
#include <gtest/gtest.h>

#include "engine/ui/contrast.h"
#include "engine/ui/label.h"

namespace {

using engine::Color;
using engine::ui::ContrastRatio;

TEST(ContrastTest, RatiosOfKnownPairs) {
  const struct {
    Color a, b;
    float ratio;
  } cases[] = {
      {Color::Black(), Color::White(), 21},
      {Color::White(), Color::Black(), 21},   // order does not matter
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.2f}, 1},  // alpha ignored
      {{1, 0, 0, 1}, Color::White(), 3.998f},  // pure red on white
      {{0, 0, 1, 1}, Color::White(), 8.592f},
      {{0.4627f, 0.4627f, 0.4627f, 1}, Color::White(), 4.54f},  // #767676, the lightest grey readable on white
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f);
}

TEST(ContrastTest, TaggedRunsGetWhicheverEdgeStandsOutAndOthersTheOutline) {
  engine::ui::Label label;
  const Color cream{1, 0.97f, 0.9f, 1}, ink{0.17f, 0.11f, 0.18f, 1};
  label.SetOutline({ink, 2});
  EXPECT_EQ(label.EdgeFor(Color::Black(), /*tagged=*/false).color, ink);  // no tag edges yet
  label.SetTagEdges(cream, ink, 3);
  const struct {
    Color run;
    bool tagged;
    Color edge;
    float width;
  } cases[] = {
      {Color::Black(), true, cream, 3}, {Color::White(), true, ink, 3}, {{1, 0.88f, 0.42f, 1}, true, ink, 3},
      {{0.1f, 0.1f, 0.5f, 1}, true, cream, 3}, {Color::Black(), false, ink, 2}, {Color::White(), false, ink, 2},
  };
  for (const auto& c : cases) {
    const engine::ui::Label::Outline edge = label.EdgeFor(c.run, c.tagged);
    EXPECT_EQ(edge.color, c.edge);
    EXPECT_FLOAT_EQ(edge.width, c.width);
    if (c.tagged) {
      EXPECT_GE(ContrastRatio(c.run, edge.color), engine::ui::kReadableContrast);
    }
  }
  EXPECT_FALSE(engine::ui::Label().GetOutline().Shown());  // a plain label draws no edge
}

}  // namespace
