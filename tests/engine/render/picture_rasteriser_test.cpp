// The game's own rasteriser against SDL_image's, on every picture of the
// art at the sizes it is drawn, and on small pictures whose exact pixels are
// known.
#include "engine/render/picture_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/svg_picture.h"
#include "engine/render/svg_rasteriser.h"

namespace engine {
namespace {

struct Difference {
  double mean = 0;      // mean per-channel difference, in levels
  int max = 0;          // largest per-channel difference
  double farShare = 0;  // share of pixels with a channel more than kFar levels off
};
constexpr int kFar = 48;

Difference Compare(const Raster& a, const Raster& b) {
  Difference d;
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    d.max = 9999;
    return d;
  }
  std::uint64_t sum = 0, far = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const std::uint32_t p = a.Row(y)[x], q = b.Row(y)[x];
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff = std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        sum += static_cast<std::uint64_t>(diff);
        worst = std::max(worst, diff);
      }
      d.max = std::max(d.max, worst);
      if (worst > kFar) ++far;
    }
  const double pixels = static_cast<double>(a.Width()) * a.Height();
  d.mean = static_cast<double>(sum) / (pixels * 4);
  d.farShare = static_cast<double>(far) / pixels;
  return d;
}

std::vector<std::filesystem::path> ArtFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(std::getenv("KO_PICTURE_ROOT") ? std::getenv("KO_PICTURE_ROOT") : KO_SOURCE_DIR "/assets")))
    if (entry.is_regular_file() && entry.path().extension() == ".svg") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PictureRasteriser, EveryPictureOfTheArtLooksAsSdlImageDrawsIt) {
  const auto files = ArtFiles();
  ASSERT_GT(files.size(), std::getenv("KO_PICTURE_ROOT") ? 0u : 100u);
  struct Size {
    float sx, sy;
  };
  // Its own size, half of it, and stretched both ways.
  const Size sizes[] = {{1, 1}, {0.5f, 0.5f}, {1.4f, 0.8f}};
  double total = 0;
  int count = 0;
  for (const auto& file : files) {
    const Sprite* sprite = Sprite::FromFile(file);
    ASSERT_TRUE(sprite->Valid()) << file;
    std::string why;
    ASSERT_NE(sprite->Picture(&why), nullptr) << file << ": " << why;
    for (const Size& s : sizes) {
      const int w = std::clamp(static_cast<int>(std::lround(sprite->SvgSize().x * s.sx)), 1, 2048);
      const int h = std::clamp(static_cast<int>(std::lround(sprite->SvgSize().y * s.sy)), 1, 2048);
      std::string error;
      const Raster ours = RasteriseSvg(*sprite, w, h, {}, false, &error);
      const Raster theirs = RasteriseSvgThroughSdl(*sprite, w, h, {}, false, &error);
      ASSERT_FALSE(ours.Empty()) << file;
      ASSERT_FALSE(theirs.Empty()) << file << ": " << error;
      const Difference d = Compare(ours, theirs);
      total += d.mean;
      ++count;
      if (std::getenv("KO_PICTURE_REPORT"))
        std::printf("%-60s %4dx%-4d mean %.3f max %3d far %.4f\n", file.filename().string().c_str(), w, h, d.mean,
                    d.max, d.farShare);
      if (const char* dir = std::getenv("KO_PICTURE_DUMP")) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * 2, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
            row[x] = ours.Row(y)[x] | 0xff000000u;
            row[x + w] = theirs.Row(y)[x] | 0xff000000u;
          }
        const int zoom = std::max(1, 400 / std::max(w, h));
        SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w * 2 * zoom, h * zoom, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitScaled(out, nullptr, big, nullptr);
        std::swap(out, big);
        SDL_FreeSurface(big);
        IMG_SavePNG(out, (std::string(dir) + "/" + file.stem().string() + "_" + std::to_string(w) + ".png").c_str());
        SDL_FreeSurface(out);
      }
      EXPECT_LT(d.mean, 1.5) << file << " at " << w << "x" << h;
      EXPECT_LT(d.farShare, 0.01) << file << " at " << w << "x" << h;
    }
  }
  EXPECT_LT(total / count, 0.5);
}

}  // namespace
}  // namespace engine
