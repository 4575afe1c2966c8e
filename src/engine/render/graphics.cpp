#include "engine/render/graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/memory_policy.h"
#include "engine/render/screen.h"
#include "engine/render/soft_blur.h"
#include "engine/render/svg_rasteriser.h"

namespace engine {
namespace {

// Textures unused for this many frames are released (about 10 s at 60 Hz).
constexpr std::uint64_t kCacheFrames = 600;
// Blur radius in reference pixels (1280 high) per unit of "_Size".
constexpr float kBlurPixelsPerSize = 10.0f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::size_t Graphics::SpriteKeyHash::operator()(const SpriteKey& k) const noexcept {
  std::size_t h = std::hash<const void*>()(k.sprite);
  h ^= (static_cast<std::size_t>(k.w) * 0x9E3779B1u) + (static_cast<std::size_t>(k.h) << 20) + (k.silhouette ? 1u : 0u) +
       (k.mirrored ? 2u : 0u);
  return h;
}

std::size_t Graphics::TintKeyHash::operator()(const TintKey& k) const noexcept {
  return SpriteKeyHash()(k.base) ^ (static_cast<std::size_t>(k.rgba) * 0x9E3779B97F4A7C15ull);
}

Graphics::Graphics(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height), textureBlur_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = !software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  sprites_.reserve(256);
  texts_.reserve(64);
  spareTexts_.reserve(kSpareTexts);
  textureRasters_.reserve(64);
  screen::SetSize(width_, height_);
  rasters_.SetPictureBudget(PictureBudget());
  rasters_.SetBudget(RasterBudget(width_, height_));
  rasters_.SetKeptSmall(kKeptSmallRaster);
  // A software renderer in a window draws onto the window's surface, which
  // the blitter can draw into as well.
  window_ = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window_) Attach(SDL_GetWindowSurface(window_));
}

Graphics::Graphics(SDL_Renderer* renderer, SDL_Surface* target)
    : Graphics(renderer, target ? target->w : 0, target ? target->h : 0) {
  window_ = nullptr;  // drawn into `target`, not the window's surface
  Attach(target);
}

bool Graphics::Attach(SDL_Surface* target) {
  const bool fits = software_ && target && !SDL_MUSTLOCK(target) &&
                    (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
  direct_ = fits;
  if (!fits) return false;
  // Other pixels than the last frame's list drew.
  if (target != surface_ || target->pixels != target_.pixels || target->w != target_.width ||
      target->h != target_.height || target->pitch / 4 != target_.pitch)
    lastListShown_ = false;
  surface_ = target;
  target_.pixels = static_cast<std::uint32_t*>(target->pixels);
  target_.width = target->w;
  target_.height = target->h;
  target_.pitch = target->pitch / 4;
  target_.clip = {0, 0, target->w, target->h};
  return true;
}

Graphics::~Graphics() {
  for (auto& [key, cached] : sprites_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    if (cached.pixels) SDL_FreeSurface(cached.pixels);
  }
  for (auto& [key, cached] : tinted_) SDL_DestroyTexture(cached.texture);
  for (auto& entry : texts_)
    if (entry->run.texture) SDL_DestroyTexture(entry->run.texture);
  if (frameTarget_) SDL_DestroyTexture(frameTarget_);
}

void Graphics::SetOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
  screen::SetSize(width, height);
  rasters_.SetPictureBudget(PictureBudget());
  rasters_.SetBudget(RasterBudget(width_, height_));
}

void Graphics::TargetResized() {
  if (!surface_ || window_) return;
  Attach(surface_);
  SetOutputSize(surface_->w, surface_->h);
}

std::size_t Graphics::RasterBudget(int width, int height) {
  const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
  return std::clamp(kScreensOfRasters * screen, std::size_t{8} << 20, std::size_t{32} << 20);
}

std::size_t Graphics::PictureBudget() const {
  // Four screens: a backdrop several screens tall still fits whole.
  return std::size_t{4} * static_cast<std::size_t>(std::max(width_, 1)) * static_cast<std::size_t>(std::max(height_, 1));
}

void Graphics::SetClipRect(const SDL_Rect* rect) {
  callerClipped_ = rect != nullptr;
  if (rect) callerClip_ = *rect;
  ApplyClip();
}

void Graphics::ApplyClip() {
  // The direct path draws the pixels itself, inside its target's clip.
  PixelRect clip{0, 0, target_.width, target_.height};
  if (callerClipped_)
    clip = {std::max(0, callerClip_.x), std::max(0, callerClip_.y), std::min(target_.width, callerClip_.x + callerClip_.w),
            std::min(target_.height, callerClip_.y + callerClip_.h)};
  if (!hiding_) {
    SDL_RenderSetClipRect(renderer_, callerClipped_ ? &callerClip_ : nullptr);
    target_.clip = clip;
    return;
  }
  clip = {std::max(clip.x0, shown_.x0), std::max(clip.y0, shown_.y0), std::min(clip.x1, shown_.x1),
          std::min(clip.y1, shown_.y1)};
  clip.x1 = std::max(clip.x1, clip.x0);
  clip.y1 = std::max(clip.y1, clip.y0);
  target_.clip = clip;
  const SDL_Rect sdl{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(renderer_, &sdl);
}

bool Graphics::HideUnderHeldBlur() {
  if (!direct_ || collecting_ || blurRefresh_ <= 1 || !held_.steady || held_.frame + 1 != frame_ ||
      frame_ - held_.workedOut >= blurRefresh_)
    return false;
  if (!BesideBlur(held_.area, shown_)) return false;
  hiding_ = true;
  blurMissed_ = true;
  ApplyClip();
  return true;
}

bool Graphics::BesideBlur(PixelRect a, PixelRect& beside) const {
  const int w = target_.width, h = target_.height;
  const bool wide = a.x0 <= 0 && a.x1 >= w, tall = a.y0 <= 0 && a.y1 >= h;
  if (wide && tall) beside = {0, 0, 0, 0};
  else if (wide && a.y0 <= 0) beside = {0, a.y1, w, h};
  else if (wide && a.y1 >= h) beside = {0, 0, w, a.y0};
  else if (tall && a.x0 <= 0) beside = {a.x1, 0, w, h};
  else if (tall && a.x1 >= w) beside = {0, 0, a.x0, h};
  else return false;
  return true;
}

void Graphics::AddHeldBlur(PixelRect area) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::HeldBlur;
  c.clip = target_.clip;
  c.rect = area;
  c.bounds = Intersect(area, c.clip);
  c.blur = &softBlur_;
  c.serial = softBlur_.Generation();
  frameList_.Add(c);
}

bool Graphics::StopHiding() {
  if (!hiding_ && !blurMissed_) return false;
  const bool missed = blurMissed_;
  hiding_ = false;
  blurMissed_ = false;
  ApplyClip();
  if (!missed) return false;
  // Drawn again whole: the blur is worked out from what is really under it.
  held_.steady = false;
  blursThisFrame_ = 0;
  return true;
}

void Graphics::BeginFrame(Color clear) {
  StartFrame();
  ClearFrame(clear);
}

void Graphics::StartFrame() {
  hiding_ = false;
  blurMissed_ = false;
  blursThisFrame_ = 0;
  SetClipRect(nullptr);
  ++frame_;
  if (frame_ % 60 == 0) Sweep();
  // A window's surface is made anew when the window changes size.
  if (window_) Attach(SDL_GetWindowSurface(window_));
  if (direct_) {
    frameList_.Clear();
    listOpen_ = true;
    listDrawn_ = false;
    listWhole_ = true;
    listTail_ = kNoTail;
    return;
  }
  // Tinted copies follow animated colours, so they go after half a second.
  if (frame_ % 30 == 0)
    std::erase_if(tinted_, [&](const auto& entry) {
      if (entry.second.lastUsed + 30 >= frame_) return false;
      SDL_DestroyTexture(entry.second.texture);
      return true;
    });
  if (targets_) {
    if (!frameTarget_ || frameW_ != width_ || frameH_ != height_) {
      if (frameTarget_) SDL_DestroyTexture(frameTarget_);
      frameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
      frameW_ = width_;
      frameH_ = height_;
      if (!frameTarget_) {
        log::Warning(std::string("no frame texture (") + SDL_GetError() + "); the blur reads the screen back instead");
        targets_ = false;
      } else {
        SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeLinear);
      }
    }
    if (frameTarget_ && SDL_SetRenderTarget(renderer_, frameTarget_) == 0) inFrame_ = true;
  }
}

void Graphics::ClearFrame(Color clear) {
  if (direct_) {
    BlitClear(0xff000000u | (static_cast<std::uint32_t>(Channel(clear.r)) << 16) |
              (static_cast<std::uint32_t>(Channel(clear.g)) << 8) | Channel(clear.b));
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void Graphics::EndFrame() {
  if (direct_ && redrawChanges_ && listOpen_) {
    DrawGathered();
    listOpen_ = false;
    lastListShown_ = listWhole_;
    std::swap(frameList_, lastList_);
  }
  if (!inFrame_) return;
  inFrame_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(frameTarget_, 255, 255, 255);
  SDL_SetTextureAlphaMod(frameTarget_, 255);
  SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
}

void Graphics::SetRedrawsChangesOnly(bool on) {
  redrawChanges_ = on;
  lastListShown_ = false;
  listOpen_ = false;
}

void Graphics::BlitClear(std::uint32_t argb) {
  if (!Gathering()) {
    DrawingOutsideList();
    blit::Clear(target_, argb);
    return;
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.clip = c.bounds = target_.clip;
  c.colour = argb;
  frameList_.Add(c);
}

void Graphics::BlitFill(PixelRect rect, std::uint32_t premultiplied) {
  if (!Gathering()) {
    DrawingOutsideList();
    blit::Fill(target_, rect, premultiplied);
    return;
  }
  if ((premultiplied >> 24) == 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.clip = target_.clip;
  c.rect = rect;
  c.bounds = Intersect(rect, c.clip);
  c.colour = premultiplied;
  frameList_.Add(c);
}

void Graphics::BlitCopy(const engine::Raster& raster, PixelRect src, int x, int y, bool mirror, BlitTint tint,
                        BlitMode mode) {
  if (!Gathering()) {
    DrawingOutsideList();
    blit::Copy(target_, raster, src, x, y, mirror, tint, mode);
    return;
  }
  if (raster.Empty() || tint.a == 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Copy;
  c.mode = mode;
  c.mirror = mirror;
  c.clip = target_.clip;
  c.bounds = blit::CopyBounds(target_, raster, src, x, y);
  c.raster = &raster;
  c.serial = raster.Serial();
  c.rect = src;
  c.x = x;
  c.y = y;
  c.tint = tint;
  frameList_.Add(c);
}

void Graphics::BlitPlaced(const engine::Raster& raster, const BlitPlacement& placement, BlitTint tint, BlitMode mode) {
  if (!Gathering()) {
    DrawingOutsideList();
    blit::CopyPlaced(target_, raster, placement, tint, mode, &workers_);
    return;
  }
  if (raster.Empty() || tint.a == 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Placed;
  c.mode = mode;
  c.clip = target_.clip;
  c.bounds = blit::PlacedBounds(target_, placement);
  c.raster = &raster;
  c.serial = raster.Serial();
  c.tint = tint;
  c.placement = placement;
  frameList_.Add(c);
}

void Graphics::DrawGathered() {
  if (!Gathering()) return;
  listDrawn_ = true;
  const PixelRect whole{0, 0, target_.width, target_.height};
  if (listTail_ != kNoTail) {
    // What follows the worked-out blur, over the whole screen.
    frameList_.Replay(target_, whole, &workers_, listTail_);
    listTail_ = kNoTail;
    return;
  }
  const std::uint64_t wholeArea = static_cast<std::uint64_t>(target_.width) * static_cast<std::uint64_t>(target_.height);
  damage_.Clear();
  if (lastListShown_) DrawList::Damage(lastList_, frameList_, damage_);
  // Most of the screen changed: once over all of it costs less.
  if (!lastListShown_ || damage_.Area() * 4 >= wholeArea * 3) {
    damage_.Clear();
    damage_.Add(whole);
  }
  redrewWhole_ = damage_.Count() == 1 && damage_[0] == whole;
  redrawnPixels_ = damage_.Area();
  for (std::size_t i = 0; i < damage_.Count(); ++i) frameList_.Replay(target_, damage_[i], &workers_);
}

void Graphics::DrawingOutsideList() {
  if (!direct_ || !redrawChanges_) return;
  if (!listOpen_) {
    // Between frames: the target no longer holds what the last list drew.
    lastListShown_ = false;
    return;
  }
  DrawGathered();
  listWhole_ = false;
}

void Graphics::Sweep() {
  Evict();
  if (direct_) {
    rasters_.Evict(frame_, kCacheFrames, kRecentFrames);
    if (frame_ - lastBlurFrame_ > kBlurKeptFrames && softBlur_.HeldBytes() > 0) {
      softBlur_.Release();
      releasedSinceSweep_ = true;
    }
  }
  if (rasters_.DroppedBytes() != droppedAtSweep_) releasedSinceSweep_ = true;
  droppedAtSweep_ = rasters_.DroppedBytes();
  // What was freed leaves whole free pages in the allocator's heaps (the
  // workers' ones above all); they go back to the system here, once.
  if (!releasedSinceSweep_) return;
  releasedSinceSweep_ = false;
  if (memory_policy::HandBackFreePages()) ++pagesHandedBack_;
}

void Graphics::Evict() {
  if (frame_ < kCacheFrames) return;
  const std::uint64_t oldest = frame_ - kCacheFrames;
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    // Failed rasterisations stay, so their error is not logged again.
    if (it->second.texture && it->second.lastUsed < oldest) {
      SDL_DestroyTexture(it->second.texture);
      if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
      it = sprites_.erase(it);
      releasedSinceSweep_ = true;
    } else {
      ++it;
    }
  }
  std::size_t kept = 0;
  for (std::unique_ptr<TextEntry>& e : texts_) {
    if (e->lastUsed >= oldest) {
      if (&e != &texts_[kept]) texts_[kept] = std::move(e);
      ++kept;
      continue;
    }
    releasedSinceSweep_ = true;
    if (auto node = textureRasters_.extract(e->run.texture)) e->node = std::move(node);
    if (e->run.texture) SDL_DestroyTexture(e->run.texture);
    e->run = {};
    if (spareTexts_.size() < kSpareTexts) spareTexts_.push_back(std::move(e));
  }
  texts_.resize(kept);
}

int Graphics::QuantiseSize(int pixels) {
  if (pixels <= 1) return 1;
  if (pixels <= 32) return (pixels + 3) / 4 * 4;
  // Steps of 1/16 of the power of two below: at most 6 % larger than asked,
  // so a texture is never scaled up and scaled down only slightly.
  int power = 32;
  while (power * 2 <= pixels) power *= 2;
  const int step = power / 16;
  return (pixels + step - 1) / step * step;
}

SDL_Texture* Graphics::SpriteTexture(const Sprite& sprite, int widthPx, int heightPx, bool silhouette) {
  const SpriteEntry* entry = TextureEntry(sprite, widthPx, heightPx, silhouette, false);
  return entry ? entry->second.texture : nullptr;
}

Graphics::SpriteEntry* Graphics::TextureEntry(const Sprite& sprite, int widthPx, int heightPx, bool silhouette,
                                        bool mirrored) {
  if (!sprite.Valid()) return nullptr;
  int w = std::clamp(widthPx, 1, 4096), h = std::clamp(heightPx, 1, 4096);
  RasterCache::FitBudget(PictureBudget(), w, h);
  w = QuantiseSize(w);
  h = QuantiseSize(h);
  const SpriteKey key{&sprite, w, h, silhouette, mirrored};
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return &*it;
  }
  SDL_Surface* kept = nullptr;
  SDL_Texture* texture = nullptr;
  std::string error;
  // In its own shape within w x h: the GPU stretches it to the drawn shape.
  const Vec2 own = sprite.SvgSize();
  const float fit = std::min(static_cast<float>(w) / own.x, static_cast<float>(h) / own.y);
  SDL_Surface* surface = RasteriseSvgSurface(sprite, std::clamp(static_cast<int>(std::lround(own.x * fit)), 1, w),
                                             std::clamp(static_cast<int>(std::lround(own.y * fit)), 1, h), &error);
  if (!surface) {
    log::Error("sprite '" + sprite.Id() + "': cannot rasterise " + sprite.Path().string() + " at " +
               std::to_string(w) + "x" + std::to_string(h) + " (" + error + "); it is drawn as a magenta box");
  } else {
    if (silhouette || mirrored) {
      SDL_LockSurface(surface);
      for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        if (silhouette)
          for (int x = 0; x < surface->w; ++x) row[x] |= 0x00ffffffu;
        if (mirrored) std::reverse(row, row + surface->w);
      }
      SDL_UnlockSurface(surface);
    }
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (software_ && !direct_ && texture)
      kept = surface;
    else
      SDL_FreeSurface(surface);
    if (!texture) {
      log::Error("sprite '" + sprite.Id() + "': cannot make a texture of " + sprite.Path().string() + " (" +
                 SDL_GetError() + ")");
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    ++rasterCount_;
  }
  return &*sprites_.emplace(key, Cached{texture, frame_, kept}).first;
}

SDL_Texture* Graphics::Tinted(const SpriteEntry& base, Color tint) {
  const std::uint32_t rgba = (static_cast<std::uint32_t>(Channel(tint.r)) << 24) |
                             (static_cast<std::uint32_t>(Channel(tint.g)) << 16) |
                             (static_cast<std::uint32_t>(Channel(tint.b)) << 8) | Channel(tint.a);
  const TintKey key{base.first, rgba};
  if (auto it = tinted_.find(key); it != tinted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const SDL_Surface* from = base.second.pixels;
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!copy) return nullptr;
  const std::uint32_t m[4] = {rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff};
  for (int y = 0; y < from->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from->pixels) + y * from->pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < from->w; ++x) {
      const std::uint32_t p = in[x];
      out[x] = (((p >> 24) * m[3] / 255) << 24) | ((((p >> 16) & 0xff) * m[0] / 255) << 16) |
               ((((p >> 8) & 0xff) * m[1] / 255) << 8) | ((p & 0xff) * m[2] / 255);
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, copy);
  SDL_FreeSurface(copy);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  tinted_.emplace(key, Cached{texture, frame_, nullptr});
  return texture;
}

const TextRun& Graphics::Text(TTF_Font* font, std::string_view utf8) {
  static const TextRun kEmpty{};
  if (!font || utf8.empty()) return kEmpty;
  for (auto& entry : texts_)
    if (entry->font == font && entry->text == utf8) {
      entry->lastUsed = frame_;
      return entry->run;
    }
  std::unique_ptr<TextEntry> entry = TakeTextEntry();
  entry->font = font;
  entry->text.assign(utf8);
  entry->lastUsed = frame_;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, entry->text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) {
    log::Error("cannot render the text \"" + entry->text + "\": " + TTF_GetError());
  } else {
    entry->run.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry->run.width = surface->w;
    entry->run.height = surface->h;
    if (direct_ && entry->run.texture && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
      SDL_LockSurface(surface);
      // Rounded up, so the entry takes later texts of about this size (the
      // next level's number) into the same memory.
      entry->raster.Reserve((surface->w + 63) / 64 * 64, (surface->h + 15) / 16 * 16);
      entry->raster.AssignStraight(static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                   surface->pitch / 4);
      SDL_UnlockSurface(surface);
      if (!entry->raster.Empty()) {
        if (entry->node) {
          entry->node.key() = entry->run.texture;
          entry->node.mapped() = &entry->raster;
          textureRasters_.insert(std::move(entry->node));
        } else {
          textureRasters_[entry->run.texture] = &entry->raster;
        }
      }
    }
    SDL_FreeSurface(surface);
    if (entry->run.texture) {
      SDL_SetTextureBlendMode(entry->run.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry->run.texture, SDL_ScaleModeLinear);
    }
  }
  texts_.push_back(std::move(entry));
  return texts_.back()->run;
}

std::unique_ptr<Graphics::TextEntry> Graphics::TakeTextEntry() {
  if (spareTexts_.empty()) return std::make_unique<TextEntry>();
  std::unique_ptr<TextEntry> entry = std::move(spareTexts_.back());
  spareTexts_.pop_back();
  entry->raster.AssignStraight(nullptr, 0, 0, 0);  // no stale pixels if the new run has none
  return entry;
}

SDL_Texture* Graphics::Upload(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) {
    log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void Graphics::Copy(SDL_Texture* texture, const Quad& quad, Color tint, SDL_BlendMode blend) {
  DrawingOutsideList();
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const UvRect& uv = quad.uv;
  SDL_Rect src{static_cast<int>(std::lround(uv.u0 * static_cast<float>(tw))),
               static_cast<int>(std::lround(uv.v0 * static_cast<float>(th))), 0, 0};
  src.w = static_cast<int>(std::lround(uv.u1 * static_cast<float>(tw))) - src.x;
  src.h = static_cast<int>(std::lround(uv.v1 * static_cast<float>(th))) - src.y;
  if (src.w <= 0 || src.h <= 0 || quad.dst.w <= 0 || quad.dst.h <= 0) return;
  SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(texture, Channel(tint.a));
  SDL_SetTextureBlendMode(texture, blend);
  const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
  if (quad.rotation == 0 && flip == 0) {
    if (software_) {
      CopyClipped(texture, src, quad.dst);
    } else {
      SDL_RenderCopyF(renderer_, texture, &src, &quad.dst);
    }
  } else if (software_) {
    // The software renderer turns a whole surface per RenderCopyEx; two
    // textured triangles cost a fraction of that.
    CopyTurned(texture, quad, tint);
  } else {
    const SDL_FPoint centre{quad.pivot.x * quad.dst.w, quad.pivot.y * quad.dst.h};
    // SDL turns clockwise on screen; ours is counter-clockwise like the world.
    SDL_RenderCopyExF(renderer_, texture, &src, &quad.dst, -static_cast<double>(quad.rotation), &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

void Graphics::CopyTurned(SDL_Texture* texture, const Quad& quad, Color tint) {
  const SDL_FRect& d = quad.dst;
  const float px = d.x + quad.pivot.x * d.w, py = d.y + quad.pivot.y * d.h;
  const float r = quad.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  float u0 = quad.uv.u0, u1 = quad.uv.u1, v0 = quad.uv.v0, v1 = quad.uv.v1;
  if (quad.flipX) std::swap(u0, u1);
  if (quad.flipY) std::swap(v0, v1);
  const SDL_Color col{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
  const float xs[4] = {d.x, d.x + d.w, d.x + d.w, d.x};
  const float ys[4] = {d.y, d.y, d.y + d.h, d.y + d.h};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = xs[i] - px, dy = ys[i] - py;
    // Counter-clockwise on a y-down screen.
    v[i] = SDL_Vertex{{px + dx * cs + dy * sn, py - dx * sn + dy * cs}, col, {us[i], vs[i]}};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void Graphics::CopyClipped(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
  // The software renderer truncates float rectangles, and a scaled copy that
  // crosses the screen's edge is first scaled whole into a temporary surface
  // (a background several screens wide cost tens of milliseconds). So the
  // edges are rounded here, as the accelerated renderers place them, and the
  // copy is clipped to the screen with its source cut to match.
  const float x0 = std::round(dst.x), y0 = std::round(dst.y);
  const float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
  if (x1 <= x0 || y1 <= y0) return;
  const float cx0 = std::max(x0, 0.0f), cy0 = std::max(y0, 0.0f);
  const float cx1 = std::min(x1, static_cast<float>(width_)), cy1 = std::min(y1, static_cast<float>(height_));
  if (cx1 <= cx0 || cy1 <= cy0) return;
  const float kx = static_cast<float>(src.w) / (x1 - x0), ky = static_cast<float>(src.h) / (y1 - y0);
  SDL_Rect cut{src.x + static_cast<int>(std::lround((cx0 - x0) * kx)), src.y + static_cast<int>(std::lround((cy0 - y0) * ky)),
               0, 0};
  cut.w = std::max(1, src.x + static_cast<int>(std::lround((cx1 - x0) * kx)) - cut.x);
  cut.h = std::max(1, src.y + static_cast<int>(std::lround((cy1 - y0) * ky)) - cut.y);
  const SDL_FRect onScreen{cx0, cy0, cx1 - cx0, cy1 - cy0};
  SDL_RenderCopyF(renderer_, texture, &cut, &onScreen);
}

void Graphics::DrawTexture(SDL_Texture* texture, const Quad& quad) {
  if (collecting_) return;
  const Shader shader = quad.material ? quad.material->GetShader() : Shader::Default;
  if (shader == Shader::Blur) {
    DrawBlur(quad);
    return;
  }
  if (!texture) {
    FillRect(quad);
    return;
  }
  if (direct_) {
    if (auto it = textureRasters_.find(texture); it != textureRasters_.end()) {
      const Color t = quad.tint;
      DrawRaster(*it->second, quad, BlitTint::From(t.r, t.g, t.b, t.a), BlitMode::Blend);
      if (shader == Shader::Blink) {
        const BlitTint white = BlitTint::From(1, 1, 1, t.a);
        DrawRaster(*it->second, quad, white, BlitMode::Add);
        DrawRaster(*it->second, quad, white, BlitMode::Add);
      }
      return;
    }
  }
  Copy(texture, quad, quad.tint, SDL_BLENDMODE_BLEND);
  if (shader == Shader::Blink) {
    // A texture without a silhouette variant (text, uploads) flashes by
    // adding itself in white twice on top.
    const Color white{1, 1, 1, quad.tint.a};
    Copy(texture, quad, white, SDL_BLENDMODE_ADD);
    Copy(texture, quad, white, SDL_BLENDMODE_ADD);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
}

bool Graphics::BakesTint(const Quad& quad, Color tint) {
  // A large picture's steady colour is baked into its raster (a plain copy
  // is several times cheaper than a modulated one); small ones, like
  // particles changing colour every frame, are modulated while drawn.
  constexpr float kBakeArea = 128.0f * 128.0f;
  const bool coloured = tint.r != 1 || tint.g != 1 || tint.b != 1;
  return coloured && std::fabs(quad.dst.w * quad.dst.h) >= kBakeArea;
}

SDL_Point Graphics::DrawnSize(const Quad& quad, SDL_Point rasterSize) const {
  // The whole picture's size on screen (dst may show only part of it).
  const float wholeW = std::fabs(quad.dst.w / std::max(quad.uv.u1 - quad.uv.u0, 1e-3f));
  const float wholeH = std::fabs(quad.dst.h / std::max(quad.uv.v1 - quad.uv.v0, 1e-3f));
  // Direct drawing rasterises at the nearest size (copies are then unscaled);
  // textures round up, as the GPU only ever scales them down.
  int w = static_cast<int>(direct_ ? std::lround(wholeW) : std::ceil(wholeW));
  int h = static_cast<int>(direct_ ? std::lround(wholeH) : std::ceil(wholeH));
  if (rasterSize.x > 0 && rasterSize.y > 0) {
    w = rasterSize.x;
    h = rasterSize.y;
  }
  if (direct_) {
    // Upright whole pictures cover the pixels between their rounded edges,
    // as the accelerated renderers place them.
    if (rasterSize.x <= 0 && quad.rotation == 0 && quad.uv.u0 == 0 && quad.uv.u1 == 1 && quad.uv.v0 == 0 &&
        quad.uv.v1 == 1) {
      w = static_cast<int>(std::lround(quad.dst.x + quad.dst.w) - std::lround(quad.dst.x));
      h = static_cast<int>(std::lround(quad.dst.y + quad.dst.h) - std::lround(quad.dst.y));
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  return {w, h};
}

void Graphics::Prepare(const Sprite& sprite, const Quad& quad, SDL_Point rasterSize, bool alsoFlash) {
  const Shader shader = quad.material ? quad.material->GetShader() : Shader::Default;
  if (!direct_ || !sprite.Valid() || shader == Shader::Blur) return;
  // A flat picture is filled, never rasterised.
  std::uint32_t pixel = 0;
  BlitTint flatTint;
  PixelRect rect;
  if (FlatFill(sprite, quad, false, pixel, flatTint, rect)) return;
  const SDL_Point size = DrawnSize(quad, rasterSize);
  if (size.x <= 0 || size.y <= 0) return;
  PictureWindow seen;
  const PictureWindow* part = SeenPart(quad, size.x, size.y, seen) ? &seen : nullptr;
  if (shader == Shader::Blink || alsoFlash) {
    rasters_.Prepare(sprite, size.x, size.y, Color::White(), false, true, part, SlackX(quad, size.x),
                     SlackY(quad, size.y));
    if (shader == Shader::Blink) return;
  }
  rasters_.Prepare(sprite, size.x, size.y, quad.tint, BakesTint(quad, quad.tint), false, part, SlackX(quad, size.x),
                   SlackY(quad, size.y));
}

void Graphics::DrawSprite(const Sprite& sprite, const Quad& quad, SDL_Point rasterSize) {
  const Shader shader = quad.material ? quad.material->GetShader() : Shader::Default;
  if (shader == Shader::Blur) {
    DrawBlur(quad);
    return;
  }
  if (!sprite.Valid()) {
    Quad box = quad;
    box.tint = {1, 0, 1, 0.85f * quad.tint.a};
    box.material = nullptr;
    FillRect(box);
    return;
  }
  const SDL_Point size = DrawnSize(quad, rasterSize);
  const int w = size.x, h = size.y;
  if (w <= 0 || h <= 0) return;
  const bool blink = shader == Shader::Blink;
  if (direct_) {
    DrawSpriteDirect(sprite, quad, w, h, blink);
    return;
  }
  // The software renderer mirrors only by turning a surface per draw (slow);
  // an upright mirrored sprite uses a mirrored texture instead.
  const bool mirror = software_ && quad.flipX && !quad.flipY && quad.rotation == 0;
  const SpriteEntry* entry = TextureEntry(sprite, w, h, blink, mirror);
  SDL_Texture* texture = entry ? entry->second.texture : nullptr;
  if (!texture) {
    Quad box = quad;
    box.tint = {1, 0, 1, 0.85f * quad.tint.a};
    box.material = nullptr;
    FillRect(box);
    return;
  }
  // The flash is pure white whatever the tint's colour; its alpha still fades it.
  Color tint = blink ? Color{1, 1, 1, quad.tint.a} : quad.tint;
  // Large tinted pictures on the software renderer: a copy with the tint
  // multiplied in (small ones, like particles changing colour every frame,
  // are cheaper modulated).
  constexpr float kTintCopyArea = 128.0f * 128.0f;
  if (entry->second.pixels && tint != Color::White() && std::fabs(quad.dst.w * quad.dst.h) >= kTintCopyArea) {
    if (SDL_Texture* tinted = Tinted(*entry, tint)) {
      texture = tinted;
      tint = Color::White();
    }
  }
  if (mirror) {
    Quad upright = quad;
    upright.flipX = false;
    upright.uv.u0 = 1 - quad.uv.u1;
    upright.uv.u1 = 1 - quad.uv.u0;
    Copy(texture, upright, tint, SDL_BLENDMODE_BLEND);
    return;
  }
  Copy(texture, quad, tint, SDL_BLENDMODE_BLEND);
}

RasterCache::Found Graphics::FindRaster(const Sprite& sprite, const Quad& quad, int w, int h, bool blink) {
  const Color tint = blink ? Color{1, 1, 1, quad.tint.a} : quad.tint;
  PictureWindow seen;
  const bool part = SeenPart(quad, w, h, seen);
  return rasters_.Find(sprite, w, h, blink, tint, BakesTint(quad, tint), frame_, part ? &seen : nullptr,
                       SlackX(quad, w), SlackY(quad, h));
}

int Graphics::SlackX(const Quad& quad, int w) {
  if (!(quad.travel.slackX > 0) || !(quad.dst.w > 0)) return 0;
  return static_cast<int>(std::min(std::ceil(quad.travel.slackX * w / quad.dst.w), static_cast<float>(w)));
}

int Graphics::SlackY(const Quad& quad, int h) {
  if (!(quad.travel.slackY > 0) || !(quad.dst.h > 0)) return 0;
  return static_cast<int>(std::min(std::ceil(quad.travel.slackY * h / quad.dst.h), static_cast<float>(h)));
}

bool Graphics::SeenPart(const Quad& quad, int w, int h, PictureWindow& seen) const {
  // Only a picture larger than the screen (or, when it is known where the
  // camera goes, wider or taller than it: a parallax strip), and only when
  // most of it is off screen, is worth keeping in part.
  constexpr double kMostKept = 0.75;
  const SDL_FRect& d = quad.dst;
  if (quad.rotation != 0 || quad.flipX || quad.flipY || quad.uv.u0 != 0 || quad.uv.v0 != 0 || quad.uv.u1 != 1 ||
      quad.uv.v1 != 1 || !(d.w > 0) || !(d.h > 0) || w <= 0 || h <= 0)
    return false;
  const PixelRect& clip = target_.clip;
  const double whole = static_cast<double>(w) * h;
  const bool larger = whole > static_cast<double>(clip.x1 - clip.x0) * static_cast<double>(clip.y1 - clip.y0);
  if (!larger && !(quad.travel.known && (w > clip.x1 - clip.x0 || h > clip.y1 - clip.y0))) return false;
  const double sx = w / static_cast<double>(d.w), sy = h / static_cast<double>(d.h);
  // Moved right by `travel.right`, the screen's left edge shows that much
  // further left in the picture.
  const Quad::Travel& t = quad.travel;
  const int x0 = std::clamp(static_cast<int>(std::floor((clip.x0 - d.x - t.right) * sx)), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor((clip.y0 - d.y - t.down) * sy)), 0, h);
  const int x1 = std::clamp(static_cast<int>(std::ceil((clip.x1 - d.x + t.left) * sx)), 0, w);
  const int y1 = std::clamp(static_cast<int>(std::ceil((clip.y1 - d.y + t.up) * sy)), 0, h);
  if (x1 <= x0 || y1 <= y0 || static_cast<double>(x1 - x0) * (y1 - y0) > kMostKept * whole) return false;
  seen = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

Quad Graphics::PartQuad(const Quad& quad, const RasterCache::Found& found) {
  if (found.window.w <= 0 || found.wholeW <= 0 || found.wholeH <= 0) return quad;
  // Along one side: a whole raster copied unscaled lands at the rounded
  // edge, and its part lands where those pixels would; drawn scaled, the
  // part is placed in proportion.
  auto place = [](float at, float size, int whole, int partAt, int partSize, float& outAt, float& outSize) {
    const long edge = std::lround(at);
    if (std::lround(at + size) - edge == whole) {
      outAt = static_cast<float>(edge + partAt);
      outSize = static_cast<float>(partSize);
      return;
    }
    const float scale = size / static_cast<float>(whole);
    outAt = at + static_cast<float>(partAt) * scale;
    outSize = static_cast<float>(partSize) * scale;
  };
  Quad part = quad;
  const PictureWindow& win = found.window;
  place(quad.dst.x, quad.dst.w, found.wholeW, win.x, win.w, part.dst.x, part.dst.w);
  place(quad.dst.y, quad.dst.h, found.wholeH, win.y, win.h, part.dst.y, part.dst.h);
  return part;
}

bool Graphics::FlatFill(const Sprite& sprite, const Quad& quad, bool blink, std::uint32_t& pixel, BlitTint& tint,
                        PixelRect& rect) const {
  if (!sprite.Flat() || quad.rotation != 0 || quad.uv.u0 != 0 || quad.uv.v0 != 0 || quad.uv.u1 != 1 ||
      quad.uv.v1 != 1 || !(quad.dst.w > 0) || !(quad.dst.h > 0))
    return false;
  // The pixels between the rounded edges, as an upright whole raster covers.
  rect = {static_cast<int>(std::lround(quad.dst.x)), static_cast<int>(std::lround(quad.dst.y)),
          static_cast<int>(std::lround(quad.dst.x + quad.dst.w)), static_cast<int>(std::lround(quad.dst.y + quad.dst.h))};
  rect.x1 = std::max(rect.x1, rect.x0 + 1);
  rect.y1 = std::max(rect.y1, rect.y0 + 1);
  // The colour converted as a raster of the picture is, its steady tint
  // baked in or applied while drawn by the same rule.
  const Color c = blink ? Color{1, 1, 1, quad.tint.a} : quad.tint;
  const bool bake = !blink && BakesTint(quad, c);
  const std::uint32_t straight = 0xff000000u | sprite.FlatRgb();
  Raster::PremultiplyInto(&straight, 1, 1, 1, bake ? RasterCache::TintOf(RasterCache::PackRgb(c)) : RasterTint{}, blink,
                          false, &pixel);
  tint = bake ? BlitTint::From(1, 1, 1, c.a) : BlitTint::From(c.r, c.g, c.b, c.a);
  return true;
}

void Graphics::DrawSpriteDirect(const Sprite& sprite, const Quad& quad, int w, int h, bool blink) {
  std::uint32_t pixel = 0;
  BlitTint flatTint;
  PixelRect rect;
  if (FlatFill(sprite, quad, blink, pixel, flatTint, rect)) {
    if (!collecting_ && flatTint.a > 0) BlitFill(rect, flatTint.Apply(pixel));
    return;
  }
  const RasterCache::Found found = FindRaster(sprite, quad, w, h, blink);
  if (!found.raster) {
    Quad box = quad;
    box.tint = {1, 0, 1, 0.85f * quad.tint.a};
    box.material = nullptr;
    FillRect(box);
    return;
  }
  // The flash is pure white whatever the tint's colour; its alpha still fades it.
  const Color tint = blink ? Color{1, 1, 1, quad.tint.a} : quad.tint;
  const BlitTint t = found.tintBaked ? BlitTint::From(1, 1, 1, tint.a) : BlitTint::From(tint.r, tint.g, tint.b, tint.a);
  DrawRaster(*found.raster, PartQuad(quad, found), t, BlitMode::Blend);
}

bool Graphics::UprightCopy(const engine::Raster& raster, const Quad& quad, PixelRect& src, int& x, int& y) {
  const SDL_FRect& d = quad.dst;
  const float rw = static_cast<float>(raster.Width()), rh = static_cast<float>(raster.Height());
  const float sx0 = quad.uv.u0 * rw, sx1 = quad.uv.u1 * rw, sy0 = quad.uv.v0 * rh, sy1 = quad.uv.v1 * rh;
  const float sw = sx1 - sx0, sh = sy1 - sy0;
  // Within a pixel: an unscaled copy (a sub-pixel size change would only blur).
  auto snaps = [](float drawn, float own) { return std::fabs(drawn - own) <= 1.0f; };
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
  // Part of a picture drawn at the picture's own size (a bar's fill): its
  // cut edges go to whole pixels, as a texture's source rectangle does.
  const bool ownSize = snaps(d.w * rw / sw, rw) && snaps(d.h * rh / sh, rh);
  if (!(std::fabs(quad.rotation) < 0.01f && !quad.flipY && snaps(d.w, sw) && snaps(d.h, sh) &&
        (ownSize || (whole(sx0) && whole(sx1) && whole(sy0) && whole(sy1)))))
    return false;
  src = {static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), static_cast<int>(std::lround(sx1)),
         static_cast<int>(std::lround(sy1))};
  // Edges rounded where the raster fits them exactly; else the pivot stays in place.
  const long left = std::lround(d.x), top = std::lround(d.y);
  x = static_cast<int>(std::lround(d.x + d.w) - left == src.x1 - src.x0 ? left : std::lround(d.x + (d.w - sw) * quad.pivot.x));
  y = static_cast<int>(std::lround(d.y + d.h) - top == src.y1 - src.y0 ? top : std::lround(d.y + (d.h - sh) * quad.pivot.y));
  return true;
}

void Graphics::BeginCollecting() {
  if (!direct_) return;
  collecting_ = true;
  rasters_.BeginCollecting();
}

void Graphics::EndCollecting() {
  if (!collecting_) return;
  collecting_ = false;
  rasters_.RasteriseCollected();
}

void Graphics::ForgetUnusedCollected() {
  if (!direct_) return;
  // Dropped rasters may be in the frame's list.
  DrawGathered();
  rasters_.DropUnaskedCollected(frame_);
}

void Graphics::Forget(const Sprite& sprite) {
  if (direct_) rasters_.Forget(sprite);
}

bool Graphics::CoversScreen(const Sprite& sprite, const Quad& quad) {
  if (!direct_ || !sprite.Valid() || quad.tint.a < 1 || (quad.material && quad.material->GetShader() != Shader::Default))
    return false;
  if (quad.uv.u0 != 0 || quad.uv.v0 != 0 || quad.uv.u1 != 1 || quad.uv.v1 != 1 || quad.rotation != 0) return false;
  // Its rectangle must hold the screen before its pixels are worth a look.
  const PixelRect& screen = target_.clip;
  if (quad.dst.x > static_cast<float>(screen.x0) + 1 || quad.dst.y > static_cast<float>(screen.y0) + 1 ||
      quad.dst.x + quad.dst.w < static_cast<float>(screen.x1) - 1 || quad.dst.y + quad.dst.h < static_cast<float>(screen.y1) - 1)
    return false;
  // The size DrawSprite rasterises an upright whole picture at.
  std::uint32_t pixel = 0;
  BlitTint flatTint;
  PixelRect rect;
  if (FlatFill(sprite, quad, false, pixel, flatTint, rect)) {
    // Opaque: a flat picture always is, and its tint's alpha is whole here.
    const PixelRect& clip = target_.clip;
    return rect.x0 <= clip.x0 && rect.y0 <= clip.y0 && rect.x1 >= clip.x1 && rect.y1 >= clip.y1;
  }
  const int w = std::max(1, static_cast<int>(std::lround(quad.dst.x + quad.dst.w) - std::lround(quad.dst.x)));
  const int h = std::max(1, static_cast<int>(std::lround(quad.dst.y + quad.dst.h) - std::lround(quad.dst.y)));
  const RasterCache::Found found = FindRaster(sprite, quad, w, h, false);
  if (!found.raster || !found.raster->Opaque()) return false;
  PixelRect src;
  int x = 0, y = 0;
  if (!UprightCopy(*found.raster, PartQuad(quad, found), src, x, y)) return false;
  const PixelRect& clip = target_.clip;
  return x <= clip.x0 && y <= clip.y0 && x + (src.x1 - src.x0) >= clip.x1 && y + (src.y1 - src.y0) >= clip.y1;
}

void Graphics::DrawRaster(const engine::Raster& raster, const Quad& quad, BlitTint tint, BlitMode mode) {
  if (collecting_) return;
  const SDL_FRect& d = quad.dst;
  if (d.w <= 0 || d.h <= 0) return;
  const float rw = static_cast<float>(raster.Width()), rh = static_cast<float>(raster.Height());
  const float sx0 = quad.uv.u0 * rw, sx1 = quad.uv.u1 * rw, sy0 = quad.uv.v0 * rh, sy1 = quad.uv.v1 * rh;
  if (sx1 <= sx0 || sy1 <= sy0) return;
  // Upright and within a pixel of the raster's own size: an unscaled copy.
  PixelRect src;
  int x = 0, y = 0;
  if (UprightCopy(raster, quad, src, x, y)) {
    BlitCopy(raster, src, x, y, quad.flipX, tint, mode);
    return;
  }
  const float px = d.x + quad.pivot.x * d.w, py = d.y + quad.pivot.y * d.h;
  const float r = quad.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  // Counter-clockwise on a y-down screen: the rectangle's top-left corner
  // turned about the pivot, then its two sides.
  const float dx = d.x - px, dy = d.y - py;
  BlitPlacement placement;
  placement.originX = px + dx * cs + dy * sn;
  placement.originY = py - dx * sn + dy * cs;
  placement.edgeXx = d.w * cs;
  placement.edgeXy = -d.w * sn;
  placement.edgeYx = d.h * sn;
  placement.edgeYy = d.h * cs;
  placement.srcX0 = quad.flipX ? sx1 : sx0;
  placement.srcX1 = quad.flipX ? sx0 : sx1;
  placement.srcY0 = quad.flipY ? sy1 : sy0;
  placement.srcY1 = quad.flipY ? sy0 : sy1;
  BlitPlaced(raster, placement, tint, mode);
}

void Graphics::FillRect(const Quad& quad) {
  if (collecting_) return;
  if (quad.material && quad.material->GetShader() == Shader::Blur) {
    DrawBlur(quad);
    return;
  }
  const Color c = quad.tint;
  if (c.a <= 0 || quad.dst.w <= 0 || quad.dst.h <= 0) return;
  if (direct_ && quad.rotation == 0) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const std::uint32_t pa = Channel(a);
    const std::uint32_t premultiplied = (pa << 24) | (static_cast<std::uint32_t>(Channel(c.r * a)) << 16) |
                                        (static_cast<std::uint32_t>(Channel(c.g * a)) << 8) | Channel(c.b * a);
    const PixelRect rect{static_cast<int>(std::lround(quad.dst.x)), static_cast<int>(std::lround(quad.dst.y)),
                         static_cast<int>(std::lround(quad.dst.x + quad.dst.w)),
                         static_cast<int>(std::lround(quad.dst.y + quad.dst.h))};
    BlitFill(rect, premultiplied);
    return;
  }
  DrawingOutsideList();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  if (quad.rotation == 0) {
    SDL_RenderFillRectF(renderer_, &quad.dst);
    return;
  }
  // A turned rectangle: two triangles about the pivot.
  const float px = quad.dst.x + quad.pivot.x * quad.dst.w, py = quad.dst.y + quad.pivot.y * quad.dst.h;
  const float r = quad.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  const SDL_Color col{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  SDL_Vertex v[4];
  const float xs[4] = {quad.dst.x, quad.dst.x + quad.dst.w, quad.dst.x + quad.dst.w, quad.dst.x};
  const float ys[4] = {quad.dst.y, quad.dst.y, quad.dst.y + quad.dst.h, quad.dst.y + quad.dst.h};
  for (int i = 0; i < 4; ++i) {
    const float dx = xs[i] - px, dy = ys[i] - py;
    // Counter-clockwise on a y-down screen.
    v[i] = SDL_Vertex{{px + dx * cs + dy * sn, py - dx * sn + dy * cs}, col, {0, 0}};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void Graphics::DrawText(const TextRun& run, float x, float y, Color color) {
  if (collecting_) return;
  if (!run.texture) return;
  Quad quad;
  quad.dst = {x, y, static_cast<float>(run.width), static_cast<float>(run.height)};
  quad.tint = color;
  if (direct_) {
    if (auto it = textureRasters_.find(run.texture); it != textureRasters_.end()) {
      DrawRaster(*it->second, quad, BlitTint::From(color.r, color.g, color.b, color.a), BlitMode::Blend);
      return;
    }
  }
  Copy(run.texture, quad, color, SDL_BLENDMODE_BLEND);
}

void Graphics::DrawBlur(const Quad& quad) {
  if (collecting_) return;
  const Material* material = quad.material;
  const float size = std::clamp(material->BlurSize(), 0.0f, kFullBlur);
  const Color m = material->Tint();
  const Color tint{m.r * quad.tint.r, m.g * quad.tint.g, m.b * quad.tint.b, m.a * quad.tint.a};
  // The rotation of a blur panel is ignored: it blurs its upright rectangle.
  SDL_Rect area{static_cast<int>(std::floor(quad.dst.x)), static_cast<int>(std::floor(quad.dst.y)),
                static_cast<int>(std::ceil(quad.dst.x + quad.dst.w)), static_cast<int>(std::ceil(quad.dst.y + quad.dst.h))};
  area.x = std::max(area.x, 0);
  area.y = std::max(area.y, 0);
  area.w = std::min(area.w, width_) - area.x;
  area.h = std::min(area.h, height_) - area.y;
  if (area.w <= 0 || area.h <= 0 || tint.a <= 0) return;

  // Below this strength the blurred copy fades in over the sharp picture, so a
  // tween of "_Size" from 0 starts without a jump.
  constexpr float kFadeIn = 0.25f;
  const float blurAlpha = std::min(size / kFadeIn, 1.0f);
  const bool tintsColour = tint.r < 1 || tint.g < 1 || tint.b < 1;
  // Blur radius in reduced pixels; two box passes each way approximate a
  // gaussian of the asked radius.
  const float radius = size * kBlurPixelsPerSize * (static_cast<float>(height_) / 1280.0f) /
                       static_cast<float>(kBlurReduction) / 1.4142f;
  const float ta = std::clamp(tint.a, 0.0f, 1.0f);
  const std::uint32_t multiply = tintsColour ? (static_cast<std::uint32_t>(Channel(1 - ta + ta * tint.r)) << 16) |
                                                   (static_cast<std::uint32_t>(Channel(1 - ta + ta * tint.g)) << 8) |
                                                   Channel(1 - ta + ta * tint.b)
                                             : 0xffffffu;
  if (direct_) {
    const PixelRect rect{area.x, area.y, area.x + area.w, area.y + area.h};
    lastBlurFrame_ = frame_;
    const SoftBlur::Look look{radius, Channel(blurAlpha), multiply};
    if (hiding_) {
      // What it covers was left undrawn: the held result is shown again, or
      // the frame is drawn again whole (StopHiding says so).
      hiding_ = false;
      ApplyClip();
      if (rect == held_.area && look == held_.look && softBlur_.HoldsFor(target_, rect, look)) {
        if (Gathering()) {
          // Shown again, it reads nothing of the screen: a draw of the
          // frame's list like any copy, so a frame that changes little
          // beside it draws little.
          AddHeldBlur(rect);
        } else {
          DrawingOutsideList();
          softBlur_.ShowHeld(target_, rect);
        }
        blurMissed_ = false;
        ++blursThisFrame_;
        ++hiddenFrames_;
        held_.frame = frame_;
        return;
      }
    }
    // Whether the frame's list holds every draw so far.
    const bool wholeList = Gathering() && listWhole_;
    DrawingOutsideList();
    softBlur_.Apply(target_, rect, look);
    if (++blursThisFrame_ > 1) {
      held_.steady = false;  // two blurs in a frame: neither is held
      return;
    }
    const bool full = look.alpha >= 255;
    held_.steady = full && held_.frame + 1 == frame_ && held_.area == rect && held_.look == look;
    held_.area = rect;
    held_.look = look;
    held_.frame = frame_;
    held_.workedOut = frame_;
    PixelRect beside;
    if (wholeList && full && blurRefresh_ > 1 && BesideBlur(rect, beside)) {
      // Kept as the frames that show this blur again will gather theirs:
      // the draws before it narrowed to the rest of the screen, the held
      // blur, then the draws after it (drawn whole at the frame's end). The
      // next frame then draws only what changed.
      frameList_.Narrow(beside);
      AddHeldBlur(rect);
      listTail_ = frameList_.Size();
      listDrawn_ = false;
      listWhole_ = true;
    }
    return;
  }
  textureBlur_.Draw(area, {radius, blurAlpha, multiply, tintsColour}, frame_, software_, inFrame_ ? frameTarget_ : nullptr);
}

}  // namespace engine
