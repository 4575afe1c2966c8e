// The software frame as a list of the blitter's draws, kept from one frame
// to the next so that only the parts of the screen where the draws changed
// are drawn again.
//
// Two draws are the same when they copy the same pixels (by the raster's
// serial) with the same placement, tint, mode and clip, or fill the same
// rectangle with the same colour. A screen pixel that no changed draw
// reaches meets the same draws in the same order as in the frame before, so
// it already holds what this frame would draw there; the blitter gives each
// pixel the same value whatever the clip, so a part drawn again matches the
// pixels around it byte for byte. A list records nothing that reads the
// screen (a blur worked out): a frame with one is drawn whole. A held blur
// shown again reads nothing: it is a copy of the blur's kept result, the
// same draw while that result stays the same.
//
// No call allocates once the lists have grown to a frame's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/band_workers.h"
#include "engine/render/blitter.h"
#include "engine/render/raster.h"

namespace engine {

class SoftBlur;

// One call of the blitter, with what it needs to be made again.
struct DrawCommand {
  enum class Kind : std::uint8_t { Clear, Fill, Copy, Placed, HeldBlur };
  Kind kind = Kind::Fill;
  BlitMode mode = BlitMode::Blend;
  bool mirror = false;        // Copy
  PixelRect clip{};           // the target's clip when it was drawn
  PixelRect bounds{};         // the pixels it may change (inside `clip`)
  const Raster* raster = nullptr;  // Copy, Placed: valid until the frame is drawn
  std::uint64_t serial = 0;        // the raster's pixels (HeldBlur: the blur's result), compared instead of its address
  const SoftBlur* blur = nullptr;  // HeldBlur: whose kept result is shown
  PixelRect rect{};           // Fill: the rectangle; Copy: the raster's part; HeldBlur: the blurred area
  int x = 0, y = 0;           // Copy: where the part's top-left goes
  std::uint32_t colour = 0;   // Clear: opaque ARGB; Fill: premultiplied
  BlitTint tint{};
  BlitPlacement placement{};  // Placed

  // Whether the two draw the same pixels onto the same screen.
  bool Same(const DrawCommand& other) const;
  // Draws it into `target` limited to `area` (besides its own clip).
  void Draw(const PixelTarget& target, PixelRect area) const;
};

// A few rectangles of the screen, which may overlap; touching or
// overlapping ones are joined as they are added, and past the limit the
// two that grow least are joined.
class DamageRects {
 public:
  static constexpr std::size_t kMax = 16;
  void Clear() { count_ = 0; }
  void Add(PixelRect rect);
  std::size_t Count() const { return count_; }
  const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
  // Pixels covered, overlaps counted once per rectangle.
  std::uint64_t Area() const;

 private:
  std::array<PixelRect, kMax + 1> rects_{};
  std::size_t count_ = 0;
};

class DrawList {
 public:
  // Room for `commands` draws before the list grows.
  explicit DrawList(std::size_t commands = 1024) { commands_.reserve(commands); }
  void Clear() { commands_.clear(); }
  // Draws that change no pixel are left out.
  void Add(const DrawCommand& command);
  std::size_t Size() const { return commands_.size(); }
  const DrawCommand& operator[](std::size_t i) const { return commands_[i]; }
  // Every draw from the `from`th on that reaches `area`, in order, limited
  // to it. With `workers`, a large area is cut into bands of rows that the
  // helpers replay beside the drawing thread (the same pixels: none depends
  // on the clip).
  void Replay(const PixelTarget& target, PixelRect area, BandWorkers* workers = nullptr, std::size_t from = 0) const;
  // Each draw as it would have been gathered with its clip narrowed to
  // `area` (the same pixels inside it, none outside); a draw left with no
  // pixels to change goes.
  void Narrow(PixelRect area);

  // Where `now` draws pixels other than `before` did: the bounds of every
  // draw of either list left over when the two are matched in order (a
  // draw added, removed, moved or changed).
  static void Damage(const DrawList& before, const DrawList& now, DamageRects& out);

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine
