// The frame's list of draws: which parts of the screen a changed list
// reaches, how the damaged rectangles are kept few, and that a list drawn
// again in parts gives the pixels it gives drawn whole.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/band_workers.h"
#include "engine/render/blitter.h"
#include "engine/render/raster.h"

namespace {

using engine::DamageRects;
using engine::DrawCommand;
using engine::DrawList;
using engine::PixelRect;
using engine::Raster;

// Small lists of draws on a 64 x 64 screen are compared for damage, and longer ones are replayed
// into pixel buffers. Damage is judged by the pixels it covers, not by how it is split into
// rectangles. Replays are judged by exact equality between a list drawn in one go and the same
// list drawn in tiles or with helpers. Commands point at their rasters without owning them, so
// every raster here outlives the lists that use it.
constexpr int kSide = 64;
// Rectangles are half open: x1 and y1 are the first column and row outside.
constexpr PixelRect kScreen{0, 0, kSide, kSide};

Raster Pattern(int w, int h, std::uint32_t seed) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < px.size(); ++i) {
    const std::uint32_t a = (i + seed) % 3 == 0 ? 255 : 120;
    // The remainder keeps v within 0..a, so red v, green v / 2 and blue a - v never exceed alpha,
    // as premultiplied pixels require. With seed 1, pixel 0 has a = 120 and v = 0, giving
    // 0x78000078.
    const std::uint32_t v = static_cast<std::uint32_t>((i * 2654435761u + seed) >> 9) % (a + 1);
    px[i] = (a << 24) | (v << 16) | ((v / 2) << 8) | (a - v);
  }
  return Raster(w, h, std::move(px));
}

// The bounds are the rectangle itself, not cut by the clip. A caller that narrows the clip must
// set the bounds as well, as the ClipChanged case does.
DrawCommand FillAt(PixelRect r, std::uint32_t colour = 0xff336699u) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.clip = kScreen;
  c.rect = c.bounds = r;
  c.colour = colour;
  return c;
}

// Here rect is in the raster's own coordinates and x, y place it on the screen. A 6 x 6 raster at
// 30,30 gets the bounds {30, 30, 36, 36}.
DrawCommand CopyOf(const Raster& raster, int x, int y) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Copy;
  c.clip = kScreen;
  c.raster = &raster;
  // The serial is read when the command is built, so a command made before the raster got new
  // pixels keeps the old one.
  c.serial = raster.Serial();
  c.rect = {0, 0, raster.Width(), raster.Height()};
  c.x = x;
  c.y = y;
  c.bounds = {x, y, x + raster.Width(), y + raster.Height()};
  return c;
}

DrawList ListOf(const std::vector<DrawCommand>& commands) {
  DrawList list;
  for (const DrawCommand& c : commands) list.Add(c);
  return list;
}

// The screen pixels the rectangles cover, as one mask.
std::vector<bool> Mask(const std::vector<PixelRect>& rects) {
  // A pixel covered twice is marked once, so different splits of one area compare equal. The loops
  // clamp to the screen, which keeps the index inside the mask.
  std::vector<bool> mask(kSide * kSide, false);
  for (const PixelRect& r : rects)
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, kSide); ++y)
      for (int x = std::max(r.x0, 0); x < std::min(r.x1, kSide); ++x) mask[y * kSide + x] = true;
  return mask;
}

std::vector<PixelRect> RectsOf(const DamageRects& damage) {
  std::vector<PixelRect> rects;
  for (std::size_t i = 0; i < damage.Count(); ++i) rects.push_back(damage[i]);
  return rects;
}

const Raster kPicture = Pattern(6, 6, 1);
const Raster kPictureCopy = kPicture;  // the same pixels elsewhere
Raster kRedrawn = Pattern(6, 6, 2);    // gets new pixels in place

// A and E overlap in {6, 6, 10, 10}; A, B, C and D lie well apart, so each one's damage can be
// told from the others'.
const PixelRect kA{2, 2, 10, 10}, kB{20, 2, 28, 10}, kC{40, 2, 48, 10}, kD{2, 30, 10, 38}, kE{6, 6, 14, 14};

struct DamageCase {
  const char* name;
  // Functions rather than finished lists, because one case changes a raster between the two:
  // before must be called first.
  std::function<std::vector<DrawCommand>()> before, after;
  std::vector<PixelRect> damaged;  // exactly these pixels
};

const DamageCase kDamage[] = {
    {"SameListsDamageNothing", [] { return std::vector{FillAt(kA), FillAt(kB), CopyOf(kPicture, 30, 30)}; },
     [] { return std::vector{FillAt(kA), FillAt(kB), CopyOf(kPicture, 30, 30)}; }, {}},
    {"ColourChanged", [] { return std::vector{FillAt(kA), FillAt(kB), FillAt(kC)}; },
     [] { return std::vector{FillAt(kA), FillAt(kB, 0xff000000u), FillAt(kC)}; }, {kB}},
    {"DrawAddedInTheMiddle", [] { return std::vector{FillAt(kA), FillAt(kC), FillAt(kD)}; },
     [] { return std::vector{FillAt(kA), FillAt(kB), FillAt(kC), FillAt(kD)}; }, {kB}},
    {"DrawRemovedFromTheMiddle", [] { return std::vector{FillAt(kA), FillAt(kB), FillAt(kC), FillAt(kD)}; },
     [] { return std::vector{FillAt(kA), FillAt(kC), FillAt(kD)}; }, {kB}},
    {"DrawMovedDamagesBothPlaces", [] { return std::vector{FillAt(kA), CopyOf(kPicture, 30, 30), FillAt(kC)}; },
     [] { return std::vector{FillAt(kA), CopyOf(kPicture, 50, 50), FillAt(kC)}; },
     {{30, 30, 36, 36}, {50, 50, 56, 56}}},
    {"OverlappingDrawsSwapped", [] { return std::vector{FillAt(kA, 0x80102030u), FillAt(kE, 0x80405060u), FillAt(kC)}; },
     // E keeps its place against what it covers alone; A moved after it,
     // so A's pixels (the overlap among them) change order.
     [] { return std::vector{FillAt(kE, 0x80405060u), FillAt(kA, 0x80102030u), FillAt(kC)}; }, {kA}},
    {"ClipChanged",
     [] { return std::vector{FillAt(kA), FillAt(kB)}; },
     [] {
       DrawCommand clipped = FillAt(kB);
       clipped.clip = {0, 0, 24, kSide};
       // Only columns 24 to 27 disappear, but the old and the new draw differ as commands, so the
       // area of both is damaged, which together is all of B.
       clipped.bounds = {20, 2, 24, 10};
       return std::vector{FillAt(kA), clipped};
     },
     {kB}},
    {"SamePixelsAtAnotherAddressAreTheSame", [] { return std::vector{FillAt(kA), CopyOf(kPicture, 30, 30)}; },
     [] { return std::vector{FillAt(kA), CopyOf(kPictureCopy, 30, 30)}; }, {}},
    {"NewPixelsAtTheSameAddressAreNot", [] { return std::vector{FillAt(kA), CopyOf(kRedrawn, 30, 30)}; },
     [] {
       const std::vector<std::uint32_t> straight(36, 0xff00ff00u);
       // The before list already holds the old serial, and the CopyOf below reads the new one.
       // Address, size and place stay the same, so the serial is all that tells the two commands
       // apart.
       kRedrawn.AssignStraight(straight.data(), 6, 6, 6);
       return std::vector{FillAt(kA), CopyOf(kRedrawn, 30, 30)};
     },
     {{30, 30, 36, 36}}},
    {"EverythingNewDamagesEverything", [] { return std::vector{FillAt(kA), FillAt(kB)}; },
     [] { return std::vector{FillAt(kC), FillAt(kD)}; }, {kA, kB, kC, kD}},
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, CoversExactlyTheChangedDraws) {
  const DrawList before = ListOf(GetParam().before());
  const DrawList after = ListOf(GetParam().after());
  DamageRects damage;
  DrawList::Damage(before, after, damage);
  // Equality works both ways: a changed pixel left out fails, and so does an unchanged pixel taken
  // in.
  EXPECT_EQ(Mask(RectsOf(damage)), Mask(GetParam().damaged));
}

// The case names become part of the test names, where gtest takes only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Lists, Damage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamageRects, TouchingRectanglesJoinAndManyStayFewButCovered) {
  DamageRects touching;
  touching.Add({0, 0, 4, 4});
  touching.Add({4, 0, 8, 4});  // shares an edge
  touching.Add({2, 2, 6, 6});  // overlaps both
  touching.Add({});            // empty: nothing
  ASSERT_EQ(touching.Count(), 1u);
  // The result is the box around all three, so it also holds pixels none of them had, such as 0,5.
  EXPECT_EQ(touching[0], (PixelRect{0, 0, 8, 6}));

  DamageRects many;
  std::vector<PixelRect> added;
  for (int i = 0; i < 40; ++i) {
    // Eight columns 8 apart and five rows 12 apart: i = 13 gives {40, 12, 42, 15}. The gaps are 6
    // columns and 9 rows, so no two touch as added.
    const PixelRect r{(i % 8) * 8, (i / 8) * 12, (i % 8) * 8 + 2, (i / 8) * 12 + 3};
    added.push_back(r);
    many.Add(r);
  }
  EXPECT_LE(many.Count(), DamageRects::kMax);
  // Checked one way only: joining distant rectangles may cover extra pixels but must not lose a
  // wanted one.
  const std::vector<bool> covered = Mask(RectsOf(many)), wanted = Mask(added);
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i]) {
      ASSERT_TRUE(covered[i]) << "pixel " << i % kSide << "," << i / kSide << " was lost";
    }
}

// A list of every kind of draw, drawn whole and drawn again in tiles over
// a screen of other pixels: the same bytes. Turned and scaled copies in
// particular sample the same texels whatever their clip.
TEST(DrawListReplay, DrawnInTilesIsDrawnWhole) {
  const Raster picture = Pattern(23, 17, 5);
  std::vector<DrawCommand> commands;
  // The clear comes first and covers the screen, which makes the two buffers' different starting
  // pixels irrelevant, provided every tile replays it.
  DrawCommand clear;
  clear.kind = DrawCommand::Kind::Clear;
  clear.clip = clear.bounds = kScreen;
  clear.colour = 0xff203040u;
  commands.push_back(clear);
  commands.push_back(FillAt({5, 5, 50, 20}, 0x80402010u));
  commands.push_back(CopyOf(picture, 3, 30));
  DrawCommand mirrored = CopyOf(picture, 30, 35);
  mirrored.mirror = true;
  mirrored.tint = engine::BlitTint::From(0.5f, 1, 0.8f, 0.7f);
  commands.push_back(mirrored);
  const float turns[] = {0, 17, 90, 200};
  const float scales[] = {0.6f, 1.0f, 1.9f};
  for (float turn : turns)
    for (float scale : scales) {
      DrawCommand placed;
      placed.kind = DrawCommand::Kind::Placed;
      placed.clip = kScreen;
      placed.raster = &picture;
      placed.serial = picture.Serial();
      const float r = turn * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
      engine::BlitPlacement& p = placed.placement;
      // Running the source from 23 down to 0 mirrors the picture left to right.
      p.srcX0 = turn == 200 ? 23.0f : 0.0f;  // one mirrored
      p.srcX1 = turn == 200 ? 0.0f : 23.0f;
      p.srcY1 = 17;
      // Fractional origins put the copies off the pixel grid, where a sampling position that
      // depended on the clip would show.
      p.originX = 20.3f + turn / 10;
      p.originY = 11.7f + scale * 9;
      // The edges are the picture's width and height as screen vectors, scaled and turned. At
      // scale 1, no turn gives (23, 0) and (0, 17); 90 degrees gives about (0, -23) and (17, 0).
      p.edgeXx = 23 * scale * cs;
      p.edgeXy = -23 * scale * sn;
      p.edgeYx = 17 * scale * sn;
      p.edgeYy = 17 * scale * cs;
      placed.mode = turn == 90 ? engine::BlitMode::Add : engine::BlitMode::Blend;
      // The probe has no pixels: it only lends its size and clip to the bounds calculation.
      engine::PixelTarget probe{nullptr, kSide, kSide, kSide, kScreen};
      placed.bounds = engine::blit::PlacedBounds(probe, p);
      commands.push_back(placed);
    }
  const DrawList list = ListOf(commands);

  // The buffers start with different values, so a pixel that either replay fails to draw shows up
  // as a mismatch.
  std::vector<std::uint32_t> whole(kSide * kSide, 0), tiled(kSide * kSide, 0xff00ff00u);
  engine::PixelTarget wholeTarget{whole.data(), kSide, kSide, kSide, kScreen};
  engine::PixelTarget tiledTarget{tiled.data(), kSide, kSide, kSide, kScreen};
  list.Replay(wholeTarget, kScreen);
  // 64 is a multiple of neither 7 nor 5, so the last tiles are cut to 1 column and 4 rows. Tile
  // edges thus cross the draws at many offsets.
  for (int y = 0; y < kSide; y += 5)
    for (int x = 0; x < kSide; x += 7) list.Replay(tiledTarget, {x, y, std::min(x + 7, kSide), std::min(y + 5, kSide)});
  for (int i = 0; i < kSide * kSide; ++i)
    ASSERT_EQ(whole[i], tiled[i]) << "pixel " << i % kSide << "," << i / kSide;
}

TEST(DrawListReplay, ALargeAreaSharedWithHelpersIsDrawnAsByOneThread) {
  // A screen large enough to be cut into bands: a clear, translucent fills,
  // copies and turned, scaled copies that cross the bands' edges.
  constexpr int w = 320, h = 300;
  const PixelRect screen{0, 0, w, h};
  const Raster picture = Pattern(57, 41, 9);
  std::vector<DrawCommand> commands;
  DrawCommand clear;
  clear.kind = DrawCommand::Kind::Clear;
  clear.clip = clear.bounds = screen;
  clear.colour = 0xff102030u;
  commands.push_back(clear);
  engine::PixelTarget probe{nullptr, w, h, w, screen};
  for (int i = 0; i < 12; ++i) {
    DrawCommand fill = FillAt({i * 23, i * 19, i * 23 + 90, i * 19 + 70}, 0x90000000u | (0x00251307u * i));
    fill.clip = screen;
    commands.push_back(fill);
    // The path climbs from -10,280 to 265,16, so the first copy crosses the left and bottom edges
    // and the last one the right edge.
    DrawCommand copy = CopyOf(picture, i * 25 - 10, 280 - i * 24);
    copy.clip = screen;
    // CopyOf leaves the bounds uncut, so they are worked out again against this larger screen.
    copy.bounds = engine::blit::CopyBounds(probe, picture, copy.rect, copy.x, copy.y);
    if (!copy.bounds.Empty()) commands.push_back(copy);
    DrawCommand placed;
    placed.kind = DrawCommand::Kind::Placed;
    // This clip is 10 rows short at the top and 5 at the bottom, so clipping has to hold within
    // the bands too.
    placed.clip = {0, 10, w, h - 5};
    placed.raster = &picture;
    placed.serial = picture.Serial();
    const float r = static_cast<float>(i) * 0.5f, scale = 1.2f + 0.3f * static_cast<float>(i % 4);
    engine::BlitPlacement& p = placed.placement;
    p.srcX1 = 57;
    p.srcY1 = 41;
    p.originX = 30.5f + static_cast<float>(i) * 21;
    p.originY = 15.25f + static_cast<float>(i) * 20;
    p.edgeXx = 57 * scale * std::cos(r);
    p.edgeXy = -57 * scale * std::sin(r);
    p.edgeYx = 41 * scale * std::sin(r);
    p.edgeYy = 41 * scale * std::cos(r);
    placed.mode = i % 3 == 0 ? engine::BlitMode::Add : engine::BlitMode::Blend;
    placed.bounds = engine::blit::PlacedBounds(probe, p);
    commands.push_back(placed);
  }
  const DrawList list = ListOf(commands);
  engine::BandWorkers workers(3);
  std::vector<std::uint32_t> alone(w * h, 0), shared(w * h, 0xff00ff00u);
  engine::PixelTarget aloneTarget{alone.data(), w, h, w, screen}, sharedTarget{shared.data(), w, h, w, screen};
  list.Replay(aloneTarget, screen);
  list.Replay(sharedTarget, screen, &workers);
  // Without this check the comparison below could pass with the helpers never started, one thread
  // having drawn both buffers.
  EXPECT_TRUE(workers.Running()) << "the area was large enough to share";
  for (int i = 0; i < w * h; ++i) ASSERT_EQ(alone[i], shared[i]) << "pixel " << i % w << "," << i / w;
}

}  // namespace
