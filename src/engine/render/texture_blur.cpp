#include "engine/render/texture_blur.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/soft_blur.h"

namespace engine {
namespace {

// The blur works on the background reduced by this factor in each direction.
constexpr int kDownsample = kBlurReduction;
// At full strength the GPU path works its blur out again only every
// kBlurWorkedOutEvery frames, reading back only the reduced picture when it
// does; in between it draws the last one again.
constexpr std::uint64_t kWorkedOutEvery = kBlurWorkedOutEvery;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TextureBlur::~TextureBlur() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (smallTarget_) SDL_DestroyTexture(smallTarget_);
}

bool TextureBlur::ReduceOnGpu(const SDL_Rect& area, int sw, int sh, SDL_Texture* frameTarget) {
  if (!frameTarget) return false;
  if (!smallTarget_ || smallW_ < sw || smallH_ < sh) {
    if (smallTarget_) SDL_DestroyTexture(smallTarget_);
    smallW_ = std::max(smallW_, sw);
    smallH_ = std::max(smallH_, sh);
    smallTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, smallW_, smallH_);
    if (!smallTarget_) {
      smallW_ = smallH_ = 0;
      return false;
    }
  }
  // The GPU filters the part behind down to the small size; only that small
  // picture is read back.
  const SDL_Rect part{0, 0, sw, sh};
  bool ok = SDL_SetRenderTarget(renderer_, smallTarget_) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(frameTarget, 255, 255, 255);
    SDL_SetTextureAlphaMod(frameTarget, 255);
    ok = SDL_RenderCopy(renderer_, frameTarget, &area, &part) == 0 &&
         SDL_RenderReadPixels(renderer_, &part, SDL_PIXELFORMAT_ARGB8888, small_.data(), sw * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, frameTarget);
  return ok;
}

bool TextureBlur::ReduceOnCpu(const SDL_Rect& area, int sw, int sh) {
  grab_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, grab_.data(), area.w * 4) != 0) return false;
  // Box-average f x f blocks.
  const int f = kDownsample;
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      unsigned r = 0, g = 0, b = 0, n = 0;
      for (int yy = y * f; yy < std::min(y * f + f, area.h); ++yy) {
        const std::uint32_t* row = grab_.data() + static_cast<std::size_t>(yy) * static_cast<std::size_t>(area.w);
        for (int xx = x * f; xx < std::min(x * f + f, area.w); ++xx) {
          const std::uint32_t p = row[xx];
          r += (p >> 16) & 0xff;
          g += (p >> 8) & 0xff;
          b += p & 0xff;
          ++n;
        }
      }
      small_[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x)] =
          0xff000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  }
  return true;
}

SDL_Texture* TextureBlur::Texture(int sw, int sh) {
  if (texture_ && textureW_ >= sw && textureH_ >= sh) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  textureW_ = std::max(textureW_, sw);
  textureH_ = std::max(textureH_, sh);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, textureW_, textureH_);
  if (!texture_) {
    log::Error(std::string("blur: cannot make its texture: ") + SDL_GetError());
    textureW_ = textureH_ = 0;
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  return texture_;
}

void TextureBlur::Draw(const SDL_Rect& area, const Look& look, std::uint64_t frame, bool software,
                       SDL_Texture* frameTarget) {
  const std::uint32_t multiply = look.multiply;
  if (look.alpha > 0) {
    const int f = kDownsample;
    const int sw = (area.w + f - 1) / f, sh = (area.h + f - 1) / f;
    const SDL_Rect part{0, 0, sw, sh};
    const SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                        static_cast<float>(area.h)};
    const bool opaque = look.alpha >= 1;
    const bool same = opaque && texture_ && heldFrame_ > 0 && held_.w == area.w && held_.h == area.h &&
                      held_.x == area.x && held_.y == area.y && heldRadius_ == look.radius && heldMultiply_ == multiply;
    if (!software && same && frame < heldFrame_ + kWorkedOutEvery) {
      // Drawn again from the last result: no reading back this frame.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      SDL_SetTextureAlphaMod(texture_, 255);
      SDL_RenderCopyF(renderer_, texture_, &part, &dst);
      return;
    }
    small_.resize(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    temp_.resize(small_.size());
    if (!ReduceOnGpu(area, sw, sh, frameTarget) && !ReduceOnCpu(area, sw, sh)) {
      static bool reported = false;
      if (!reported) log::Error(std::string("blur: cannot read back the screen: ") + SDL_GetError());
      reported = true;
      return;
    }
    for (int pass = 0; pass < 2; ++pass) {
      BlurBoxPass(small_.data(), temp_.data(), sw, 0, sw, sh, 1, sw, look.radius);
      BlurBoxPass(temp_.data(), small_.data(), sh, 0, sh, sw, sw, 1, look.radius);
    }
    if (!Texture(sw, sh)) return;
    // Fully blurred, the copy covers its area: the tint goes into the small
    // picture and the copy replaces what is there instead of blending (both
    // far cheaper than modulating the full-size area afterwards).
    if (opaque && look.tints) {
      const std::uint32_t mr = (multiply >> 16) & 0xff, mg = (multiply >> 8) & 0xff, mb = multiply & 0xff;
      for (std::uint32_t& p : small_)
        p = 0xff000000u | ((((p >> 16) & 0xff) * mr / 255) << 16) | ((((p >> 8) & 0xff) * mg / 255) << 8) |
            ((p & 0xff) * mb / 255);
    }
    SDL_UpdateTexture(texture_, &part, small_.data(), sw * 4);
    held_ = area;
    heldRadius_ = look.radius;
    heldMultiply_ = multiply;
    heldFrame_ = opaque ? frame : 0;
    SDL_SetTextureBlendMode(texture_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, Channel(look.alpha));
    SDL_RenderCopyF(renderer_, texture_, &part, &dst);
    if (opaque) return;
  }
  // The tint multiplies what is now behind (partly blurred or sharp); its
  // alpha says how much.
  if (look.tints) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(renderer_, (multiply >> 16) & 0xff, (multiply >> 8) & 0xff, multiply & 0xff, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

}  // namespace engine
