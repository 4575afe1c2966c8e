#include "engine/render/raster_cache.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <string>

#include "engine/platform/frame_probe.h"
#include "engine/platform/log.h"
#include "engine/platform/memory_policy.h"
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

bool Holds(const PictureWindow& kept, const PictureWindow& seen) {
  return kept.x <= seen.x && kept.y <= seen.y && kept.x + kept.w >= seen.x + seen.w && kept.y + kept.h >= seen.y + seen.h;
}

// Whether the part `kept` of a picture drawn at keptW x keptH holds the
// part `seen` of it drawn at width x height (drawn scaled meanwhile).
bool HoldsScaled(const PictureWindow& kept, int keptW, int keptH, const PictureWindow& seen, int width, int height) {
  const double sx = static_cast<double>(keptW) / width, sy = static_cast<double>(keptH) / height;
  return kept.x <= seen.x * sx && kept.y <= seen.y * sy && kept.x + kept.w >= (seen.x + seen.w) * sx &&
         kept.y + kept.h >= (seen.y + seen.h) * sy;
}

// The part to keep of a picture drawn at width x height whose part `seen`
// shows: that part and a margin (`marginX` across, `marginY` along),
// within the picture.
PictureWindow Kept(const PictureWindow& seen, int width, int height, int marginX, int marginY) {
  const int x0 = std::clamp(seen.x - marginX, 0, width), y0 = std::clamp(seen.y - marginY, 0, height);
  const int x1 = std::clamp(seen.x + seen.w + marginX, 0, width), y1 = std::clamp(seen.y + seen.h + marginY, 0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::size_t RasterCache::ScratchBytes(const Sprite& sprite, int width, int height, PictureWindow window) const {
  // A part is rasterised straight into its own pixels.
  if (window.w > 0) return static_cast<std::size_t>(window.w) * static_cast<std::size_t>(window.h) * 4;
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

Raster RasterCache::Rasterise(const RasterKey& key, std::size_t pictureBudget, std::string* error, int bands) {
  const RasterTint tint = TintOf(key.tint);
  if (key.Windowed())
    return RasteriseSvgWindow(*key.sprite, key.width, key.height, key.window, tint, key.silhouette, error, bands);
  return RasteriseSvg(*key.sprite, key.width, key.height, tint, key.silhouette, error, pictureBudget, bands);
}

RasterCache::Found RasterCache::FoundOf(const Entry& e, bool tintBaked) {
  return {&e.raster, tintBaked, e.window, e.width, e.height};
}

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
                                     bool bakeTint, std::uint64_t frame, const PictureWindow* visible, int slackX,
                                     int slackY) {
  if (!sprite.Valid()) return {};
  width = std::clamp(width, 1, Raster::kMaxSide);
  height = std::clamp(height, 1, Raster::kMaxSide);
  PerSprite& slot = sprites_[&sprite];
  if (slot.failed) return {};
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pictureBudget_) {
    visible = nullptr;  // the seen part is of the drawn size, not the fitted one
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

  if (visible && (slot.moves || visible->w <= 0 || visible->h <= 0)) visible = nullptr;
  const bool baked = rgb != 0xffffff;
  Entry* nearest = nullptr;
  float nearestError = 0;
  // An entry drawn as it is.
  auto use = [&](Entry& e) {
    e.lastUsed = frame;
    e.asked = e.asked || !collecting_;
    return FoundOf(e, baked);
  };
  // Another size: the nearest one stands in (a larger raster is preferred:
  // scaling down keeps detail).
  auto weigh = [&](Entry& e) {
    const float ratio = static_cast<float>(e.width) / static_cast<float>(width);
    const float error = std::fabs(std::log(ratio)) + (ratio < 1 ? 0.5f : 0.0f);
    if (!nearest || error < nearestError) {
      nearest = &e;
      nearestError = error;
    }
  };
  for (const auto& e : slot.entries) {
    if (e->silhouette != silhouette || e->tint != rgb) continue;
    if (e->window.w > 0) {
      // A part serves only while the seen part is in it: its own size, or
      // one within a few percent (drawn at its own size, as a whole raster
      // is); drawn scaled, it stands in for another size whose seen part it
      // holds.
      if (e->width != width || e->height != height) {
        if (!visible || !HoldsScaled(e->window, e->width, e->height, *visible, width, height)) continue;
        if (Near(e->width, width) && Near(e->height, height)) return use(*e);
        weigh(*e);
        continue;
      }
      if (visible && Holds(e->window, *visible)) return use(*e);
      if (visible) {
        // It moved out of what was kept: kept whole from now on.
        slot.moves = true;
        visible = nullptr;
      }
      continue;
    }
    if (Near(e->width, width) && Near(e->height, height)) return use(*e);
    weigh(*e);
  }
  if (nearest) {
    // The size changed: draw the nearest raster scaled until it holds.
    if (slot.pendingW != width || slot.pendingH != height) {
      slot.pendingW = width;
      slot.pendingH = height;
      slot.pendingSince = frame;
    }
    if (frame - slot.pendingSince < kSettleFrames) return use(*nearest);
  }
  RasterKey key{&sprite, width, height, silhouette, rgb};
  if (visible) key.window = Kept(*visible, width, height, kWindowMargin + std::max(slackX, 0), kWindowMargin + std::max(slackY, 0));
  if (collecting_) {
    const bool noted = std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) {
      return r.key.sprite == &sprite && r.key.width == width && r.key.height == height &&
             r.key.silhouette == silhouette && r.key.tint == rgb;
    });
    if (!noted) requests_.push_back({key, frame});
    if (nearest) return FoundOf(*nearest, baked);
    return {};
  }
  if (nearest && store_ && store_->PreparesAhead()) {
    // Made on the store's worker; the nearest raster is drawn meanwhile.
    if (Entry* ready = Defer(slot, key, frame)) return FoundOf(*ready, baked);
    nearest->lastUsed = frame;
    nearest->asked = true;
    return FoundOf(*nearest, baked);
  }
  Entry* made = Make(slot, key, frame, nearest != nullptr);
  if (!made) {
    if (nearest) return FoundOf(*nearest, baked);
    return {};
  }
  return FoundOf(*made, baked);
}

void RasterCache::Prepare(const Sprite& sprite, int width, int height, Color tint, bool bakeTint, bool silhouette,
                          const PictureWindow* visible, int slackX, int slackY) {
  if (!store_ || !sprite.Valid()) return;
  width = std::clamp(width, 1, Raster::kMaxSide);
  height = std::clamp(height, 1, Raster::kMaxSide);
  if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > pictureBudget_) visible = nullptr;
  FitBudget(pictureBudget_, width, height);
  const std::uint32_t rgb = bakeTint && !silhouette ? PackRgb(tint) : 0xffffff;
  if (visible && (visible->w <= 0 || visible->h <= 0)) visible = nullptr;
  RasterKey key{&sprite, width, height, silhouette, rgb};
  if (const auto it = sprites_.find(&sprite); it != sprites_.end()) {
    if (it->second.moves) visible = nullptr;
    for (const auto& e : it->second.entries) {
      if (e->silhouette != silhouette || e->tint != rgb) continue;
      if (e->window.w == 0 && Near(e->width, width) && Near(e->height, height)) return;
      if (e->window.w > 0 && visible && Near(e->width, width) && Near(e->height, height) &&
          HoldsScaled(e->window, e->width, e->height, *visible, width, height))
        return;
    }
  }
  if (visible) key.window = Kept(*visible, width, height, kWindowMargin + std::max(slackX, 0), kWindowMargin + std::max(slackY, 0));
  const std::size_t budget = pictureBudget_;
  store_->Prepare(key, [budget](const RasterKey& k) {
    std::string error;
    return Rasterise(k, budget, &error);
  });
}

RasterCache::Entry* RasterCache::Make(PerSprite& slot, const RasterKey& key, std::uint64_t frame, bool haveNearest) {
  Raster raster;
  std::string error;
  bool fromSvg = false;
  if (store_ && !store_->Load(key, raster, nullptr, &spare_) && store_->AwaitPreparation(key)) {
    // Asked of the store's worker ahead (it may show later) and not ready
    // yet: waited for, not made twice.
    ++awaitedPrepared_;
    frame_probe::Note(frame_probe::Event::AwaitedRaster);
    store_->Load(key, raster, nullptr, &spare_);
  }
  if (raster.Empty()) {
    // Made now, on the thread that draws (the picture that hides the
    // screen, say): a large one is split into bands made side by side.
    raster = Rasterise(key, pictureBudget_, &error, BandsFor(key.RasterWidth(), key.RasterHeight()));
    fromSvg = true;
    ++drawingThreadSvg_;
    frame_probe::Note(frame_probe::Event::DrawingThreadRaster);
    if (!haveNearest) ++waitedSvg_;
  }
  return Add(slot, key, frame, std::move(raster), fromSvg, error);
}

RasterCache::Entry* RasterCache::Defer(PerSprite& slot, const RasterKey& key, std::uint64_t frame) {
  // How often a deferred size is looked for when the worker reports nothing.
  constexpr std::uint64_t kLookEvery = 30;
  const bool same = slot.deferring && slot.deferred.width == key.width && slot.deferred.height == key.height &&
                    slot.deferred.silhouette == key.silhouette && slot.deferred.tint == key.tint;
  if (same && store_->PreparedCount() == slot.preparedSeen && frame - slot.lookedAt < kLookEvery) return nullptr;
  slot.preparedSeen = store_->PreparedCount();
  slot.lookedAt = frame;
  // The part asked for first is the one looked for until it is made.
  const RasterKey& wanted = same ? slot.deferred : key;
  Raster raster;
  if (store_->Load(wanted, raster)) {
    slot.deferring = false;
    return Add(slot, wanted, frame, std::move(raster), false, {});
  }
  if (!same) {
    slot.deferring = true;
    slot.deferred = key;
    ++deferred_;
    const std::size_t budget = pictureBudget_;
    store_->Prepare(key, [budget](const RasterKey& k) {
      std::string error;
      return Rasterise(k, budget, &error);
    });
  }
  return nullptr;
}

RasterCache::Entry* RasterCache::Add(PerSprite& slot, const RasterKey& key, std::uint64_t frame, Raster raster,
                                     bool fromSvg, const std::string& error, EncodedRaster* encoded) {
  const Sprite& sprite = *key.sprite;
  if (raster.Empty()) {
    log::Error("sprite '" + sprite.Id() + "': cannot rasterise " + sprite.Path().string() + " at " +
               std::to_string(key.width) + "x" + std::to_string(key.height) + " (" + error +
               "); it is drawn as a magenta box");
    slot.failed = true;
    return nullptr;
  }
  if (fromSvg) {
    ++svgCount_;
    if (store_ && encoded && !encoded->Empty())
      store_->Save(std::move(*encoded));
    else if (store_)
      store_->Save(key, raster);
  }
  ++rasterCount_;
  largest_ = std::max(largest_, static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()));
  auto entry = std::make_unique<Entry>();
  if (key.Windowed()) {
    // A part is read only at its own size.
    entry->width = key.width;
    entry->height = key.height;
    entry->window = key.window;
  } else {
    // Its own size: one read from the disk store may be a near one.
    entry->width = raster.Width();
    entry->height = raster.Height();
  }
  entry->silhouette = key.silhouette;
  entry->tint = key.tint;
  entry->raster = std::move(raster);
  entry->lastUsed = frame;
  bytes_ += entry->raster.Bytes();
  peakBytes_ = std::max(peakBytes_, bytes_);
  slot.entries.push_back(std::move(entry));
  return slot.entries.back().get();
}

void RasterCache::RasteriseCollected() {
  collecting_ = false;
  if (requests_.empty()) return;
  // What the frame gathered for does not draw (the scene before's pictures)
  // goes before anything is made: the two scenes' rasters are never held
  // together.
  const std::uint64_t frame = requests_.front().frame;
  for (auto& [sprite, slot] : sprites_)
    for (std::size_t i = slot.entries.size(); i-- > 0;)
      if (slot.entries[i]->lastUsed < frame) Drop(slot, i);
  struct Result {
    Raster raster;
    std::string error;
    std::string problem;  // a damaged file in the store
    bool fromSvg = false;
    EncodedRaster encoded;  // its file, queued with the others once all are made
  };
  std::vector<Result> results(requests_.size());
  auto make = [&](std::size_t i) {
    const RasterKey& key = requests_[i].key;
    if (store_ && store_->Load(key, results[i].raster, &results[i].problem)) return;
    results[i].raster = Rasterise(key, pictureBudget_, &results[i].error);
    results[i].fromSvg = true;
    // Coded for the store here, beside the others, not on the drawing
    // thread (it takes longer than making a flat picture); queued only
    // below, so no picture of the batch is read from another's file.
    if (store_) results[i].encoded = store_->Encode(key, results[i].raster);
  };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // The pictures needing the most scratch memory first, so the slowest one
  // starts at once. Beside the largest in hand the others may take only
  // the bound together: the peak stays near the largest picture's plus the
  // bound, not the four largest's together. One that does not fit now lets
  // a smaller one go first.
  std::vector<std::size_t> scratch(requests_.size());
  for (std::size_t i = 0; i < scratch.size(); ++i)
    scratch[i] = ScratchBytes(*requests_[i].key.sprite, requests_[i].key.width, requests_[i].key.height,
                              requests_[i].key.window);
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
    const RasterKey& key = requests_[i].key;
    scratchPeak_ = std::max(scratchPeak_, ScratchBytes(*key.sprite, key.width, key.height, key.window));
    make(i);
  }
#endif
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    const Request& r = requests_[i];
    if (!results[i].problem.empty()) log::Warning(results[i].problem);
    PerSprite& slot = sprites_[r.key.sprite];
    if (Entry* e = Add(slot, r.key, r.frame, std::move(results[i].raster), results[i].fromSvg, results[i].error,
                       &results[i].encoded))
      e->collected = true;
  }
  requests_.clear();
  // The workers' heaps still hold the rasteriser's scratch memory; hand it
  // back.
  memory_policy::HandBackFreePages();
}

void RasterCache::DropUnaskedCollected(std::uint64_t frame) {
  ReleaseSpare();
  for (auto& [sprite, slot] : sprites_)
    for (std::size_t i = slot.entries.size(); i-- > 0;) {
      Entry& e = *slot.entries[i];
      if ((e.collected && !e.asked) || e.lastUsed < frame) Drop(slot, i);
      else e.collected = false;
    }
}

void RasterCache::Forget(const Sprite& sprite) {
  const auto it = sprites_.find(&sprite);
  if (it == sprites_.end()) return;
  for (std::size_t i = it->second.entries.size(); i-- > 0;) {
    const bool keep = it->second.entries[i]->raster.Pixels().size() > spare_.capacity();
    Drop(it->second, i, keep ? &spare_ : nullptr);
  }
  it->second.deferring = false;
}

void RasterCache::ReleaseSpare() {
  // (Counted as dropped when it left the cache.)
  if (spare_.capacity() > 0) std::vector<std::uint32_t>().swap(spare_);
}

void RasterCache::Drop(PerSprite& slot, std::size_t index, std::vector<std::uint32_t>* keep) {
  bytes_ -= slot.entries[index]->raster.Bytes();
  droppedBytes_ += slot.entries[index]->raster.Bytes();
  if (keep) *keep = slot.entries[index]->raster.ReleasePixels();
  slot.entries.erase(slot.entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void RasterCache::Evict(std::uint64_t frame, std::uint64_t unusedFrames, std::uint64_t keptFrames) {
  ReleaseSpare();
  const std::uint64_t oldest = frame > unusedFrames ? frame - unusedFrames : 0;
  const std::uint64_t recent = frame > keptFrames ? frame - keptFrames : 0;
  for (auto& [sprite, slot] : sprites_)
    for (std::size_t i = slot.entries.size(); i-- > 0;)
      if (slot.entries[i]->lastUsed < oldest) {
        frame_probe::Note(frame_probe::Event::Eviction);
        Drop(slot, i);
      }
  // Over the budget the largest of those not drawn lately goes first (a
  // panel closed a while ago), the one drawn longest ago of equal size;
  // small ones stay (they weigh little, and stand in, drawn scaled, for a
  // size asked for next, as the score's digits do for the countdown's).
  while (bytes_ > budget_) {
    PerSprite* victimSlot = nullptr;
    std::size_t victim = 0, victimBytes = 0;
    std::uint64_t victimUsed = 0;
    for (auto& [sprite, slot] : sprites_)
      for (std::size_t i = 0; i < slot.entries.size(); ++i) {
        const Entry& e = *slot.entries[i];
        const std::size_t bytes = e.raster.Bytes();
        if (e.lastUsed >= recent || bytes < keptSmall_) continue;
        if (!victimSlot || bytes > victimBytes || (bytes == victimBytes && e.lastUsed < victimUsed)) {
          victimSlot = &slot;
          victim = i;
          victimBytes = bytes;
          victimUsed = e.lastUsed;
        }
      }
    if (!victimSlot) break;  // everything left is in use now
    frame_probe::Note(frame_probe::Event::Eviction);
    Drop(*victimSlot, victim);
  }
}

}  // namespace engine
