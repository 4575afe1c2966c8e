#include "engine/render/raster_cache.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <string>

#include "engine/platform/frame_probe.h"
#include "engine/platform/log.h"
#include "engine/render/raster_store.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_rasteriser.h"

namespace engine {
namespace {

// A raster within this fraction of the asked size (or one pixel) is drawn
// at its own size instead of making another.
constexpr float kSnap = 0.02f;
// A tint must hold this many frames before it is baked into a raster; one
// that keeps changing (a colour tween) is applied while drawing instead.
constexpr std::uint64_t kTintSteadyFrames = 30;

// How many bands of rows a picture made at once on the drawing thread is
// split into: one below a quarter of a million pixels.
int BandsFor(int width, int height) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (static_cast<long>(width) * height < 512L * 512L) return 1;
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
#else
  (void)width;
  (void)height;
  return 1;
#endif
}

bool Near(int have, int want) {
  return std::abs(have - want) <= std::max(1, static_cast<int>(std::lround(static_cast<float>(want) * kSnap)));
}

}  // namespace

std::size_t RasterCache::ScratchBytes(const Sprite& sprite, int width, int height) const {
  // A picture drawn in another shape than its own is first rasterised in
  // its own shape, large enough for both sides, then shrunk: the rasteriser's
  // surface and its converted copy of that size, and the result.
  const double ownW = std::max(1.0f, sprite.SvgSize().x), ownH = std::max(1.0f, sprite.SvgSize().y);
  const double scale = std::max(width / ownW, height / ownH);
  double full = std::max(ownW * scale, static_cast<double>(width)) * std::max(ownH * scale, static_cast<double>(height));
  full = std::min(full, static_cast<double>(pictureBudget_));
  const double drawn = static_cast<double>(width) * height;
  return static_cast<std::size_t>((2 * std::max(full, drawn) + drawn) * 4);
}

std::uint32_t RasterCache::PackRgb(Color c) {
  auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

RasterTint RasterCache::TintOf(std::uint32_t rgb) {
  auto m = [](std::uint32_t c) { return (c * 256 + 127) / 255; };
  return {m(rgb >> 16), m((rgb >> 8) & 0xff), m(rgb & 0xff)};
}

RasterCache::RasterCache() { sprites_.reserve(256); }

void RasterCache::FitBudget(std::size_t budget, int& width, int& height) {
  const double area = static_cast<double>(width) * static_cast<double>(height);
  if (area <= static_cast<double>(budget)) return;
  const double scale = std::sqrt(static_cast<double>(budget) / area);
  // Rounded down, so the product stays within the budget.
  width = std::max(1, static_cast<int>(std::floor(width * scale)));
  height = std::max(1, static_cast<int>(std::floor(height * scale)));
  while (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > budget) {
    if (width >= height) --width;
    else --height;
  }
}
RasterCache::~RasterCache() = default;

RasterCache::Found RasterCache::Find(const Sprite& sprite, int width, int height, bool silhouette, Color tint,
                                     bool bakeTint, std::uint64_t frame) {
  if (!sprite.Valid()) return {};
  width = std::clamp(width, 1, Raster::kMaxSide);
  height = std::clamp(height, 1, Raster::kMaxSide);
  PerSprite& slot = sprites_[&sprite];
  if (slot.failed) return {};
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pictureBudget_) {
    const int drawnW = width, drawnH = height;
    FitBudget(pictureBudget_, width, height);
    if (!slot.overBudget) {
      slot.overBudget = true;
      log::Warning("sprite '" + sprite.Id() + "': drawn at " + std::to_string(drawnW) + "x" + std::to_string(drawnH) +
                   ", more than the " + std::to_string(pictureBudget_) + " pixels one picture may take; rasterised at " +
                   std::to_string(width) + "x" + std::to_string(height) + " and drawn scaled");
    }
  }

  std::uint32_t rgb = 0xffffff;
  if (bakeTint && !silhouette) {
    const std::uint32_t asked = PackRgb(tint);
    if (!slot.tintSeen) {
      slot.tintSeen = true;
      slot.lastTint = asked;
      slot.tintSteadySince = 0;
    } else if (slot.lastTint != asked) {
      slot.lastTint = asked;
      slot.tintSteadySince = frame;
    }
    if (slot.tintSteadySince == 0 || frame - slot.tintSteadySince >= kTintSteadyFrames) rgb = asked;
  }

  Entry* nearest = nullptr;
  float nearestError = 0;
  for (const auto& e : slot.entries) {
    if (e->silhouette != silhouette || e->tint != rgb) continue;
    if (Near(e->width, width) && Near(e->height, height)) {
      e->lastUsed = frame;
      e->asked = e->asked || !collecting_;
      return {&e->raster, rgb != 0xffffff};
    }
    // Prefer a larger raster: scaling down keeps detail.
    const float ratio = static_cast<float>(e->width) / static_cast<float>(width);
    const float error = std::fabs(std::log(ratio)) + (ratio < 1 ? 0.5f : 0.0f);
    if (!nearest || error < nearestError) {
      nearest = e.get();
      nearestError = error;
    }
  }
  if (nearest) {
    // The size changed: draw the nearest raster scaled until it holds.
    if (slot.pendingW != width || slot.pendingH != height) {
      slot.pendingW = width;
      slot.pendingH = height;
      slot.pendingSince = frame;
    }
    if (frame - slot.pendingSince < kSettleFrames) {
      nearest->lastUsed = frame;
      nearest->asked = nearest->asked || !collecting_;
      return {&nearest->raster, rgb != 0xffffff};
    }
  }
  if (collecting_) {
    const Request request{&sprite, width, height, silhouette, rgb, frame};
    const bool noted = std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) {
      return r.sprite == &sprite && r.width == width && r.height == height && r.silhouette == silhouette && r.tint == rgb;
    });
    if (!noted) requests_.push_back(request);
    if (nearest) return {&nearest->raster, rgb != 0xffffff};
    return {};
  }
  if (nearest && store_ && store_->PreparesAhead()) {
    // Made on the store's worker; the nearest raster is drawn meanwhile.
    if (Entry* ready = Defer(sprite, slot, width, height, silhouette, rgb, frame)) return {&ready->raster, rgb != 0xffffff};
    nearest->lastUsed = frame;
    nearest->asked = true;
    return {&nearest->raster, rgb != 0xffffff};
  }
  Entry* made = Make(sprite, slot, width, height, silhouette, rgb, frame, nearest != nullptr);
  if (!made) {
    if (nearest) return {&nearest->raster, rgb != 0xffffff};
    return {};
  }
  return {&made->raster, rgb != 0xffffff};
}

void RasterCache::Prepare(const Sprite& sprite, int width, int height, Color tint, bool bakeTint, bool silhouette) {
  if (!store_ || !sprite.Valid()) return;
  width = std::clamp(width, 1, Raster::kMaxSide);
  height = std::clamp(height, 1, Raster::kMaxSide);
  FitBudget(pictureBudget_, width, height);
  const std::uint32_t rgb = bakeTint && !silhouette ? PackRgb(tint) : 0xffffff;
  if (const auto it = sprites_.find(&sprite); it != sprites_.end())
    for (const auto& e : it->second.entries)
      if (e->silhouette == silhouette && e->tint == rgb && Near(e->width, width) && Near(e->height, height)) return;
  const std::size_t budget = pictureBudget_;
  store_->Prepare({&sprite, width, height, silhouette, rgb}, [budget, tint = TintOf(rgb)](const RasterKey& key) {
    std::string error;
    return RasteriseSvg(*key.sprite, key.width, key.height, tint, key.silhouette, &error, budget);
  });
}

RasterCache::Entry* RasterCache::Make(const Sprite& sprite, PerSprite& slot, int width, int height, bool silhouette,
                                      std::uint32_t tint, std::uint64_t frame, bool haveNearest) {
  const RasterKey key{&sprite, width, height, silhouette, tint};
  Raster raster;
  std::string error;
  bool fromSvg = false;
  if (store_ && !store_->Load(key, raster) && store_->AwaitPreparation(key)) {
    // Asked of the store's worker ahead (it may show later) and not ready
    // yet: waited for, not made twice.
    ++awaitedPrepared_;
    frame_probe::Note(frame_probe::Event::AwaitedRaster);
    store_->Load(key, raster);
  }
  if (raster.Empty()) {
    // Made now, on the thread that draws (the picture that hides the
    // screen, say): a large one is split into bands made side by side.
    raster = RasteriseSvg(sprite, width, height, TintOf(tint), silhouette, &error, pictureBudget_, BandsFor(width, height));
    fromSvg = true;
    ++drawingThreadSvg_;
    frame_probe::Note(frame_probe::Event::DrawingThreadRaster);
    if (!haveNearest) ++waitedSvg_;
  }
  return Add(sprite, slot, width, height, silhouette, tint, frame, std::move(raster), fromSvg, error);
}

RasterCache::Entry* RasterCache::Defer(const Sprite& sprite, PerSprite& slot, int width, int height, bool silhouette,
                                       std::uint32_t tint, std::uint64_t frame) {
  // How often a deferred size is looked for when the worker reports nothing.
  constexpr std::uint64_t kLookEvery = 30;
  const RasterKey key{&sprite, width, height, silhouette, tint};
  const bool same = slot.deferring && slot.deferred.width == width && slot.deferred.height == height &&
                    slot.deferred.silhouette == silhouette && slot.deferred.tint == tint;
  if (same && store_->PreparedCount() == slot.preparedSeen && frame - slot.lookedAt < kLookEvery) return nullptr;
  slot.preparedSeen = store_->PreparedCount();
  slot.lookedAt = frame;
  Raster raster;
  if (store_->Load(key, raster)) {
    slot.deferring = false;
    return Add(sprite, slot, width, height, silhouette, tint, frame, std::move(raster), false, {});
  }
  if (!same) {
    slot.deferring = true;
    slot.deferred = key;
    ++deferred_;
    const std::size_t budget = pictureBudget_;
    store_->Prepare(key, [budget, rasterTint = TintOf(tint)](const RasterKey& k) {
      std::string error;
      return RasteriseSvg(*k.sprite, k.width, k.height, rasterTint, k.silhouette, &error, budget);
    });
  }
  return nullptr;
}

RasterCache::Entry* RasterCache::Add(const Sprite& sprite, PerSprite& slot, int width, int height, bool silhouette,
                                     std::uint32_t tint, std::uint64_t frame, Raster raster, bool fromSvg,
                                     const std::string& error) {
  if (raster.Empty()) {
    log::Error("sprite '" + sprite.Id() + "': cannot rasterise " + sprite.Path().string() + " at " +
               std::to_string(width) + "x" + std::to_string(height) + " (" + error + "); it is drawn as a magenta box");
    slot.failed = true;
    return nullptr;
  }
  if (fromSvg) {
    ++svgCount_;
    if (store_) store_->Save({&sprite, width, height, silhouette, tint}, raster);
  }
  ++rasterCount_;
  largest_ = std::max(largest_, static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()));
  auto entry = std::make_unique<Entry>();
  // Its own size: one read from the disk store may be a near one.
  entry->width = raster.Width();
  entry->height = raster.Height();
  entry->silhouette = silhouette;
  entry->tint = tint;
  entry->raster = std::move(raster);
  entry->lastUsed = frame;
  bytes_ += entry->raster.Bytes();
  slot.entries.push_back(std::move(entry));
  return slot.entries.back().get();
}

void RasterCache::RasteriseCollected() {
  collecting_ = false;
  if (requests_.empty()) return;
  struct Result {
    Raster raster;
    std::string error;
    std::string problem;  // a damaged file in the store
    bool fromSvg = false;
  };
  std::vector<Result> results(requests_.size());
  auto make = [&](std::size_t i) {
    const Request& r = requests_[i];
    if (store_ && store_->Load({r.sprite, r.width, r.height, r.silhouette, r.tint}, results[i].raster, &results[i].problem))
      return;
    results[i].raster =
        RasteriseSvg(*r.sprite, r.width, r.height, TintOf(r.tint), r.silhouette, &results[i].error, pictureBudget_);
    results[i].fromSvg = true;
  };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // The pictures needing the most scratch memory first, so the slowest one
  // starts at once. Beside the largest in hand the others may take only
  // the bound together: the peak stays near the largest picture's plus the
  // bound, not the four largest's together. One that does not fit now lets
  // a smaller one go first.
  std::vector<std::size_t> scratch(requests_.size());
  for (std::size_t i = 0; i < scratch.size(); ++i)
    scratch[i] = ScratchBytes(*requests_[i].sprite, requests_[i].width, requests_[i].height);
  std::vector<std::size_t> order(requests_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scratch[a] > scratch[b]; });
  scratchPeak_ = 0;
  std::mutex lock;
  std::condition_variable freed;
  std::vector<char> taken(order.size(), 0);
  std::vector<std::size_t> inHand;  // the scratch of each picture being made
  inHand.reserve(4);
  std::size_t left = order.size();
  const std::size_t bound = concurrentBytes_;
  // The first picture not yet taken that fits beside those in hand.
  auto fitting = [&]() -> std::size_t {
    std::size_t total = 0, largest = 0;
    for (std::size_t b : inHand) {
      total += b;
      largest = std::max(largest, b);
    }
    for (std::size_t n = 0; n < order.size(); ++n) {
      if (taken[n]) continue;
      const std::size_t b = scratch[order[n]];
      if (inHand.empty() || total + b - std::max(largest, b) <= bound) return n;
    }
    return order.size();
  };
  auto work = [&] {
    while (true) {
      std::size_t n = 0;
      {
        std::unique_lock<std::mutex> hold(lock);
        freed.wait(hold, [&] { return left == 0 || (n = fitting()) < order.size(); });
        if (left == 0) return;
        taken[n] = 1;
        --left;
        inHand.push_back(scratch[order[n]]);
        std::size_t total = 0;
        for (std::size_t b : inHand) total += b;
        scratchPeak_ = std::max(scratchPeak_, total);
      }
      make(order[n]);
      {
        std::lock_guard<std::mutex> hold(lock);
        inHand.erase(std::find(inHand.begin(), inHand.end(), scratch[order[n]]));
      }
      freed.notify_all();
    }
  };
  const std::size_t helpers =
      std::min<std::size_t>({requests_.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1, 3});
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
#else
  scratchPeak_ = 0;
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    const Request& r = requests_[i];
    scratchPeak_ = std::max(scratchPeak_, ScratchBytes(*r.sprite, r.width, r.height));
    make(i);
  }
#endif
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    const Request& r = requests_[i];
    if (!results[i].problem.empty()) log::Warning(results[i].problem);
    PerSprite& slot = sprites_[r.sprite];
    if (Entry* e = Add(*r.sprite, slot, r.width, r.height, r.silhouette, r.tint, r.frame, std::move(results[i].raster),
                       results[i].fromSvg, results[i].error))
      e->collected = true;
  }
  requests_.clear();
#ifdef __GLIBC__
  // The workers' allocator arenas still hold the rasteriser's scratch
  // memory; hand it back.
  malloc_trim(0);
#endif
}

void RasterCache::DropUnaskedCollected(std::uint64_t frame) {
  for (auto& [sprite, slot] : sprites_)
    for (std::size_t i = slot.entries.size(); i-- > 0;) {
      Entry& e = *slot.entries[i];
      if ((e.collected && !e.asked) || e.lastUsed < frame) Drop(slot, i);
      else e.collected = false;
    }
}

void RasterCache::Drop(PerSprite& slot, std::size_t index) {
  bytes_ -= slot.entries[index]->raster.Bytes();
  slot.entries.erase(slot.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void RasterCache::Evict(std::uint64_t frame, std::uint64_t unusedFrames) {
  const std::uint64_t oldest = frame > unusedFrames ? frame - unusedFrames : 0;
  for (auto& [sprite, slot] : sprites_)
    for (std::size_t i = slot.entries.size(); i-- > 0;)
      if (slot.entries[i]->lastUsed < oldest) {
        frame_probe::Note(frame_probe::Event::Eviction);
        Drop(slot, i);
      }
  while (bytes_ > budget_) {
    PerSprite* victimSlot = nullptr;
    std::size_t victim = 0;
    std::uint64_t victimUsed = frame;
    for (auto& [sprite, slot] : sprites_)
      for (std::size_t i = 0; i < slot.entries.size(); ++i)
        if (slot.entries[i]->lastUsed < victimUsed) {
          victimSlot = &slot;
          victim = i;
          victimUsed = slot.entries[i]->lastUsed;
        }
    if (!victimSlot) break;  // everything left is in use this frame
    frame_probe::Note(frame_probe::Event::Eviction);
    Drop(*victimSlot, victim);
  }
}

}  // namespace engine
