// The software renderer's pictures in memory: each sprite rasterised at the
// pixel size it is drawn (a nearby size within a few percent is reused, and
// drawn at its own size), with large steady tints baked in. While a sprite's
// drawn size keeps changing (a zoom, a scale tween) the nearest raster is
// drawn scaled instead of rasterising every step; once the size holds for a
// few frames it gets its own. Entries unused for a while go, and the total
// stays within a byte budget.
//
// A picture much larger than the screen (a backdrop stretched past its
// edges) keeps only the part the screen shows, with a small margin; its
// pixels are those of the same part of the whole. One whose seen part
// leaves the kept one (it moves) is kept whole from then on.
//
// Invariants: a steady frame (every picture already rasterised) allocates
// nothing here; a returned raster stays valid until the next Evict().
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/render/raster.h"
#include "engine/render/raster_store.h"

namespace engine {

class Sprite;
class RasterStore;

class RasterCache {
 public:
  // How a found raster should be drawn.
  struct Found {
    const Raster* raster = nullptr;  // null: the sprite cannot be rasterised
    bool tintBaked = false;          // the asked tint's colour is in the pixels
    // The raster holds only this part of the picture drawn at wholeW x
    // wholeH (w == 0: the whole picture).
    PictureWindow window{};
    int wholeW = 0, wholeH = 0;
  };
  // How many pixels a kept part reaches past the seen part on each side.
  static constexpr int kWindowMargin = 8;

  RasterCache();
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The raster to draw `sprite` from at `width` x `height` pixels in frame
  // `frame`. `tint` is the colour it is drawn with: when `bakeTint` is set
  // and the sprite's tint has held steady, the colour is baked in.
  // `silhouette`: the white flash variant. `visible`: the part of the
  // picture at that size the screen shows, for a picture larger than it
  // (null: the whole picture is wanted). `slackX`, `slackY`: how far (px)
  // the seen part may yet stray from where it is now, each way, beyond what
  // `visible` holds (a parallax strip a frame behind the camera); a part
  // made now reaches that much further.
  Found Find(const Sprite& sprite, int width, int height, bool silhouette, Color tint, bool bakeTint,
             std::uint64_t frame, const PictureWindow* visible = nullptr, int slackX = 0, int slackY = 0);

  // Has the raster Find would make for these made ahead by the disk store's
  // worker and kept on disk only (nothing when it is in memory or on disk
  // already, or there is no store).
  // `silhouette`: the white flash variant. `visible`: as for Find.
  void Prepare(const Sprite& sprite, int width, int height, Color tint, bool bakeTint, bool silhouette = false,
               const PictureWindow* visible = nullptr, int slackX = 0, int slackY = 0);

  // From BeginCollecting to RasteriseCollected, Find notes each raster it
  // lacks instead of making it (and gives the nearest one, or none); then
  // they are all made at once, several at a time on worker threads where
  // there are threads. A frame's pictures are gathered so by drawing it once
  // without pixels. The rasters that frame did not draw are dropped first.
  void BeginCollecting() { collecting_ = true; }
  void RasteriseCollected();
  // Drops the rasters the last RasteriseCollected made that no Find has
  // asked for since (pictures hidden behind a backdrop, say), and every
  // raster not used in `frame` (the scene before's: a later need reads it
  // back from the disk store).
  void DropUnaskedCollected(std::uint64_t frame);
  // Drops every raster of `sprite` (one told to fail stays failed). The
  // memory of the largest one is kept aside for the next raster of about
  // its size read from the disk store on this thread (a run's backdrop in
  // place of the last run's, in the same frame): mapping and clearing new
  // pages takes several times longer than reading the pixels into them.
  // It goes at the next DropUnaskedCollected or Evict if still unused.
  void Forget(const Sprite& sprite);
  // Bytes of the memory kept aside by Forget.
  std::size_t SpareBytes() const { return spare_.capacity() * sizeof(std::uint32_t); }

  // Drops rasters unused since `frame - unusedFrames`, then, largest first,
  // others until the budget holds, never one used in this frame or the
  // `keptFrames` before it (what the scene is drawing now), nor one of
  // fewer bytes than SetKeptSmall's.
  void Evict(std::uint64_t frame, std::uint64_t unusedFrames, std::uint64_t keptFrames = 0);
  // Rasters of fewer bytes than this stay over the budget (default 0: none).
  void SetKeptSmall(std::size_t bytes) { keptSmall_ = bytes; }
  // The most pixels one picture may be rasterised at (about four screens):
  // a picture drawn larger (an SVG claiming a huge size) is rasterised
  // within it, keeping its shape, told once, and drawn scaled up.
  void SetPictureBudget(std::size_t pixels) { pictureBudget_ = std::max<std::size_t>(pixels, 1); }
  std::size_t PictureBudget() const { return pictureBudget_; }
  // The size `width` x `height` brought within the picture budget.
  static void FitBudget(std::size_t budget, int& width, int& height);
  // The most pixels any raster made so far holds.
  std::size_t LargestRaster() const { return largest_; }
  // The most scratch memory the pictures RasteriseCollected makes beside
  // the largest one in hand may take together (that one may take any).
  void SetConcurrentBytes(std::size_t bytes) { concurrentBytes_ = bytes; }
  // The scratch memory making `sprite` at `width` x `height` takes.
  std::size_t ScratchBytes(const Sprite& sprite, int width, int height, PictureWindow window = {}) const;
  // The most scratch memory the last RasteriseCollected had in hand at once.
  std::size_t LastScratchPeak() const { return scratchPeak_; }
  // Bytes of raster memory allowed (default 32 MiB).
  void SetBudget(std::size_t bytes) { budget_ = bytes; }
  std::size_t Bytes() const { return bytes_; }
  // The most bytes the cache has held at once.
  std::size_t PeakBytes() const { return peakBytes_; }
  // Bytes of rasters dropped so far (evicted, forgotten or left behind by a
  // scene), for the owner to know when memory was released.
  std::size_t DroppedBytes() const { return droppedBytes_; }
  // Rasters made so far (from SVG or from the disk store).
  std::uint64_t RasterCount() const { return rasterCount_; }
  // Rasters rasterised from SVG so far (not read from the disk store).
  std::uint64_t SvgRasterCount() const { return svgCount_; }
  // Of those, the ones Find made on the drawing thread (not gathered for the
  // workers): each held up the frame it was drawn in.
  std::uint64_t DrawingThreadSvgCount() const { return drawingThreadSvg_; }
  // Of those, the ones made with no raster of the picture at all to draw
  // meanwhile: the frame had to wait for it.
  std::uint64_t WaitedSvgCount() const { return waitedSvg_; }
  // Rasters the drawing thread waited for the store's worker to finish: asked
  // for ahead, needed before they were ready.
  std::uint64_t AwaitedPreparedCount() const { return awaitedPrepared_; }
  // Sizes asked for that the disk store's worker is making while a nearer
  // raster of the same picture is drawn scaled.
  std::uint64_t DeferredCount() const { return deferred_; }
  // Where finished rasters are kept across runs (not owned; null: none).
  void SetStore(RasterStore* store) { store_ = store; }

  // A tint's colour as it is baked into a raster (0xRRGGBB), and the
  // multipliers that bake it.
  static std::uint32_t PackRgb(Color c);
  static RasterTint TintOf(std::uint32_t rgb);

  // How many frames a changed size must hold before it is rasterised.
  static constexpr std::uint64_t kSettleFrames = 8;

 private:
  struct Entry {
    int width = 0, height = 0;  // of the whole picture
    PictureWindow window{};     // the part held (w == 0: all)
    bool silhouette = false;
    std::uint32_t tint = 0xffffff;  // baked colour, 0xRRGGBB
    Raster raster;
    std::uint64_t lastUsed = 0;
    bool collected = false;  // made by RasteriseCollected
    bool asked = false;      // found by Find since it was made
  };
  struct PerSprite {
    std::vector<std::unique_ptr<Entry>> entries;
    bool failed = false;  // rasterising failed once: not tried again
    bool overBudget = false;  // drawn larger than the picture budget (told once)
    bool moves = false;       // its seen part left a kept part: kept whole
    int pendingW = 0, pendingH = 0;
    std::uint64_t pendingSince = 0;
    bool tintSeen = false;
    std::uint32_t lastTint = 0xffffff;
    std::uint64_t tintSteadySince = 0;
    // A size the store's worker makes (Defer); looked for again when the
    // worker finished something, or now and then.
    bool deferring = false;
    RasterKey deferred;
    std::size_t preparedSeen = 0;
    std::uint64_t lookedAt = 0;
  };

  Entry* Make(PerSprite& slot, const RasterKey& key, std::uint64_t frame, bool haveNearest);
  // With a store that prepares ahead: the raster of this size when the store
  // holds it now (read), else null, with the worker asked to make it.
  Entry* Defer(PerSprite& slot, const RasterKey& key, std::uint64_t frame);
  // Adds a made raster (an empty one marks the sprite as failed, logged).
  // One made from its picture goes to the store too, as `encoded` when that
  // was coded already.
  Entry* Add(PerSprite& slot, const RasterKey& key, std::uint64_t frame, Raster raster, bool fromSvg,
             const std::string& error, EncodedRaster* encoded = nullptr);
  // Rasterises `key` from its SVG (the part only, for a part).
  static Raster Rasterise(const RasterKey& key, std::size_t pictureBudget, std::string* error, int bands = 1);
  static Found FoundOf(const Entry& e, bool tintBaked);
  struct Request {
    RasterKey key;
    std::uint64_t frame;
  };
  // `keep`: where its pixels' memory goes rather than back to the system.
  void Drop(PerSprite& slot, std::size_t index, std::vector<std::uint32_t>* keep = nullptr);
  // Hands the memory kept aside by Forget back.
  void ReleaseSpare();

  std::unordered_map<const Sprite*, PerSprite> sprites_;
  std::size_t bytes_ = 0;
  std::size_t peakBytes_ = 0;
  std::size_t droppedBytes_ = 0;
  std::size_t keptSmall_ = 0;
  std::size_t budget_ = std::size_t{32} << 20;
  std::size_t concurrentBytes_ = std::size_t{24} << 20;
  std::size_t scratchPeak_ = 0;
  std::size_t pictureBudget_ = std::size_t{4} * 1080 * 2340;
  std::size_t largest_ = 0;
  std::uint64_t rasterCount_ = 0;
  std::uint64_t svgCount_ = 0;
  std::uint64_t drawingThreadSvg_ = 0;
  std::uint64_t waitedSvg_ = 0;
  std::uint64_t deferred_ = 0;
  std::uint64_t awaitedPrepared_ = 0;
  RasterStore* store_ = nullptr;
  bool collecting_ = false;
  std::vector<Request> requests_;
  std::vector<std::uint32_t> spare_;  // pixels' memory kept aside by Forget
};

}  // namespace engine
