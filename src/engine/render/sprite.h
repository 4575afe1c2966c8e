// A picture of the game's art: an SVG file assets/art/<id>.svg, rasterised on
// demand at the pixel size it is drawn (see Graphics::SpriteTexture). 100 SVG
// units are one world unit. Sprites live for the whole process and are never
// freed, so renderers hold plain `const Sprite*`.
//
// A missing or unreadable file is reported once as an error naming the file;
// the sprite then stays `!Valid()` with a size of one world unit and is drawn
// as a magenta box, never crashing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct SvgPicture;

class Sprite {
 public:
  // The sprite of id "fx/coin" (file art/fx/coin.svg), loaded on first use.
  // Never null.
  static const Sprite* Get(std::string_view id);
  // A sprite from an explicit SVG file (tests, tools); same error rules.
  static const Sprite* FromFile(const std::filesystem::path& svgPath);
  // Forgets every sprite whose file could not be read so that the next Get
  // tries again (after the asset roots change, in tests).
  static void RetryMissing();

  const std::string& Id() const { return id_; }
  const std::filesystem::path& Path() const { return path_; }
  bool Valid() const { return valid_; }
  // Size in SVG units (the root's width and height, or its viewBox).
  Vec2 SvgSize() const { return svgSize_; }
  // Size in world units (SVG size / 100).
  Vec2 WorldSize() const { return {svgSize_.x / 100.0f, svgSize_.y / 100.0f}; }
  // Pivot as a fraction of the size from the bottom-left (0.5, 0.5: centre).
  Vec2 Pivot() const { return pivot_; }
  // The SVG text, kept to rasterise it at any size.
  const std::vector<std::uint8_t>& Source() const { return source_; }
  // A 64-bit hash of Source(): rasters kept on disk are keyed by it.
  std::uint64_t ContentHash() const { return contentHash_; }
  // The SVG read into shapes, once, on first use (from any thread); null
  // when this picture uses something the reader does not understand, with
  // the reason logged once and given in `why`.
  const SvgPicture* Picture(std::string* why = nullptr) const;
  // A picture that is nothing but one opaque rectangle filling its whole box
  // (a plain white square, a backdrop tint): its colour as 0xRRGGBB. Such a
  // picture is the same at every size, so the software renderer fills it
  // instead of keeping a raster as large as it is drawn.
  bool Flat() const { return flat_; }
  std::uint32_t FlatRgb() const { return flatRgb_; }

  // Loaded sprites are made through Get/FromFile only.
  Sprite(std::string id, std::filesystem::path path);
  ~Sprite();

 private:
  void Load();

  std::string id_;
  std::filesystem::path path_;
  bool valid_ = false;
  Vec2 svgSize_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  std::vector<std::uint8_t> source_;
  std::uint64_t contentHash_ = 0;
  mutable std::once_flag pictureOnce_;
  mutable std::unique_ptr<SvgPicture> picture_;
  mutable std::string pictureError_;
  bool flat_ = false;
  std::uint32_t flatRgb_ = 0xffffff;
};

// The colour (0xRRGGBB) of `svg` when it is one opaque rectangle of a plain
// "#rrggbb" fill covering its whole box, `width` x `height` units from the
// box's corner, and nothing else; false otherwise (anything it does not
// recognise: a stroke, an opacity, a transform, rounded corners, a second
// shape).
bool FlatSvgColour(std::string_view svg, float width, float height, std::uint32_t& rgb);

}  // namespace engine
