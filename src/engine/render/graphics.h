// The drawing API over one SDL_Renderer: textured quads in screen pixels
// (origin top-left, y down) with tint, rotation, source rectangle and
// material; sprite textures rasterised at the drawn size; cached glyph runs of
// text. The world renderers and the interface widgets both draw through it.
//
// Invariants:
// - Textures are cached (sprites by sprite, quantised pixel size and variant;
//   text by font and string), so a steady frame creates none and allocates
//   nothing. Entries unused for a few seconds of frames are released.
// - A missing sprite is drawn as a magenta box; nothing here throws or
//   crashes on bad data.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/render/band_workers.h"
#include "engine/render/blitter.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/raster_cache.h"
#include "engine/render/soft_blur.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_blur.h"

namespace engine {

// Part of a texture in fractions of its size (0,0 top-left .. 1,1
// bottom-right); a fill amount of 0.3 from the left is {0, 0, 0.3, 1}.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One quad to draw in screen pixels.
struct Quad {
  SDL_FRect dst{0, 0, 0, 0};     // unrotated rectangle, top-left and size in px
  UvRect uv{};                    // part of the texture shown in `dst`
  float rotation = 0;            // degrees, counter-clockwise on screen (as in the world)
  SDL_FPoint pivot{0.5f, 0.5f};  // rotation centre, as a fraction of dst from its top-left
  bool flipX = false;
  bool flipY = false;
  Color tint = Color::White();    // multiplies the picture; alpha fades it
  const Material* material = nullptr;  // null: default
  // How far (px) the picture may still move on screen each way while it
  // shows: a picture larger than the screen keeps that much more of itself.
  struct Travel {
    float left = 0, right = 0, up = 0, down = 0;
    bool known = false;  // the scene told where the camera goes
    // How far (px) it may yet stray from what the travel says, each way
    // (a parallax strip the frame before it follows the camera).
    float slackX = 0, slackY = 0;
  };
  Travel travel{};
};

// A run of text rendered white with one font, tinted when drawn.
struct TextRun {
  SDL_Texture* texture = nullptr;  // null for empty text or a font failure
  int width = 0;                   // pixels
  int height = 0;
};

class RasterStore;

class Graphics {
 public:
  // Draws with `renderer` (not owned) whose output is `width` x `height` px.
  Graphics(SDL_Renderer* renderer, int width, int height);
  // Software drawing of our own into `target` (not owned), the surface that
  // the software `renderer` draws onto: pictures are kept as rasters of the
  // size they are drawn and copied by the blitter (turned ones sampled
  // bilinearly), text and the blur still go through `renderer`.
  Graphics(SDL_Renderer* renderer, SDL_Surface* target);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  SDL_Renderer* Sdl() const { return renderer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // After a window resize; also updates engine::screen.
  void SetOutputSize(int width, int height);
  // After the surface drawn into (the one given at construction) took a new
  // size and pixels in place: draws into them at that size from now on.
  void TargetResized();
  // True for the software renderer (CPU blur path, headless).
  bool IsSoftware() const { return software_; }

  // --- frame ---
  // Clears the output to `color` and ages the caches. Accelerated renderers
  // draw the frame into a texture (so a blur can sample what is behind it);
  // EndFrame copies it to the output, before a screenshot or present.
  void BeginFrame(Color clear);
  // BeginFrame in two steps, for a caller that knows whether the first thing
  // it draws hides the whole output: StartFrame ages the caches and opens
  // the frame, ClearFrame clears it (skipped when something opaque covers it).
  void StartFrame();
  void ClearFrame(Color clear);
  void EndFrame();
  // Number of the current frame (for cache ageing).
  std::uint64_t FrameCount() const { return frame_; }
  // Direct drawing: from now on each frame between StartFrame and EndFrame
  // is gathered as a list of draws and, at EndFrame, drawn only where it
  // differs from the frame before (which the target must still hold); the
  // pixels are the same as when drawn whole. For a caller that ends every
  // frame it starts and reads the target only after EndFrame.
  void SetRedrawsChangesOnly(bool on);
  // Direct drawing: the pixels the last EndFrame drew again (each part of
  // the screen once per rectangle it fell in), and whether it drew the
  // whole screen.
  std::uint64_t RedrawnPixels() const { return redrawnPixels_; }
  bool RedrewWhole() const { return redrewWhole_; }

  // --- drawing ---
  // A texture (may be null: a solid rectangle of `tint`). Blink adds the
  // texture onto itself in white (a flash; sprites get a true silhouette via
  // DrawSprite); Blur draws the blurred background of `dst` instead.
  void DrawTexture(SDL_Texture* texture, const Quad& quad);
  // A sprite rasterised at the pixel size of `quad.dst` (magenta box when
  // the sprite is not valid). Honours the material like DrawTexture.
  // `rasterSize` (when not 0x0) rasterises at that size instead and scales to
  // dst: pass the unanimated size during a scale tween, so the tween reuses
  // one texture instead of rasterising every step.
  void DrawSprite(const Sprite& sprite, const Quad& quad, SDL_Point rasterSize = {0, 0});
  // A solid rectangle of `quad.tint` (or the blur of what is behind it when
  // the material is a blur).
  void FillRect(const Quad& quad);
  // A run of text with its top-left at `x`, `y`, tinted by `color`.
  void DrawText(const TextRun& run, float x, float y, Color color);
  // Limits the drawing that follows to `rect` (pixels); null: the whole
  // output. Each frame starts unclipped.
  void SetClipRect(const SDL_Rect* rect);

  // --- resources ---
  // The texture of `sprite` rasterised at about `widthPx` x `heightPx` (sizes
  // are quantised upwards so nearby sizes share one texture; the texture's
  // actual size is in SDL_QueryTexture). `silhouette`: the white variant used
  // by the blink material. Null when the sprite is not valid.
  SDL_Texture* SpriteTexture(const Sprite& sprite, int widthPx, int heightPx, bool silhouette = false);
  // The size a request is rounded up to (exposed for tests and layout).
  static int QuantiseSize(int pixels);
  // The cached glyph run of `utf8` in `font` (rendered white, blended); ask
  // again each frame: runs unused for a while are released in BeginFrame.
  const TextRun& Text(TTF_Font* font, std::string_view utf8);
  // An SDL texture made from `surface` (not freed; caller owns the texture).
  SDL_Texture* Upload(SDL_Surface* surface);

  // Between these two, drawing calls only gather the rasters the frame lacks
  // (nothing is drawn); EndCollecting then makes them all at once, several
  // at a time. Direct drawing only; elsewhere they do nothing.
  void BeginCollecting();
  void EndCollecting();
  // After the frame that followed EndCollecting was drawn: forgets the
  // gathered rasters that it did not use after all (hidden ones) and every
  // raster it did not use (the scene before's).
  void ForgetUnusedCollected();
  // Drops every raster of `sprite` held in memory (the disk store keeps
  // what it has).
  void Forget(const Sprite& sprite);

  // Has `sprite` as `quad` would draw it made ahead on a worker and kept on
  // disk (not in memory), unless it is there already: a picture a later
  // start may pick, or the scene show later. `rasterSize` as DrawSprite's.
  // Direct drawing with a disk store only.
  // A quad with the flash material, or `alsoFlash`, has the white
  // silhouette made too.
  void Prepare(const Sprite& sprite, const Quad& quad, SDL_Point rasterSize = {0, 0}, bool alsoFlash = false);

  // Whether `sprite` drawn by `quad` would hide the whole screen (an opaque
  // upright picture over all of it): what lies behind it need not be drawn.
  // Always false unless drawing directly.
  bool CoversScreen(const Sprite& sprite, const Quad& quad);

  // Number of sprite textures rasterised so far (tests pin caching).
  std::uint64_t RasterCount() const { return rasterCount_ + rasters_.RasterCount(); }
  // Direct drawing: times the blur was worked out anew, and times its last
  // result was copied back because nothing under it had changed.
  std::uint64_t BlurComputeCount() const { return softBlur_.Computed(); }
  std::uint64_t BlurReuseCount() const { return softBlur_.Reused(); }
  // Bytes the direct blur's buffers hold: full-screen ones while a blur is
  // shown, none once no blur has been drawn for kBlurKeptFrames frames
  // (handed back at the cache's once-a-second sweep, not every frame).
  std::size_t BlurHeldBytes() const { return softBlur_.HeldBytes(); }
  static constexpr std::uint64_t kBlurKeptFrames = 60;
  // The bytes of rasters kept for a screen of `width` x `height` pixels:
  // kScreensOfRasters screens' worth, within 8 and 32 MiB. Beyond it, the
  // rasters the scene has not drawn for kRecentFrames frames go, largest
  // first (panels closed a while ago), at the once-a-second sweep; those
  // under kKeptSmallRaster bytes stay.
  static std::size_t RasterBudget(int width, int height);
  static constexpr std::size_t kKeptSmallRaster = 256 * 1024;
  static constexpr std::size_t kScreensOfRasters = 4;
  static constexpr std::uint64_t kRecentFrames = 30;
  // Times the once-a-second sweep handed the allocator's free pages back to
  // the system: only at a sweep that followed a release (rasters, text runs
  // or textures evicted, the blur's buffers handed back), never otherwise.
  std::uint64_t PagesHandedBackCount() const { return pagesHandedBack_; }
  // How often a steady full-strength blur is worked out, direct drawing only:
  // every frame (1, the default: a change under it shows at once), or every
  // `frames` frames, as the GPU path does. In the frames between, the part
  // of the screen it covers is not drawn at all and its last result is
  // shown again.
  void SetBlurRefresh(std::uint64_t frames) { blurRefresh_ = frames < 1 ? 1 : frames; }
  // For a caller that draws the whole frame after StartFrame and can draw
  // it again: when the blur of the last frames is due to be shown again
  // (SetBlurRefresh), the part of the screen it covers is left undrawn
  // until it comes. Returns whether it is.
  bool HideUnderHeldBlur();
  // Ends what HideUnderHeldBlur began; true when the frame must be drawn
  // again, whole: the blur did not come as it was held, so what it covers
  // is missing.
  bool StopHiding();
  // Frames in which the part of the screen under a held blur was not drawn.
  std::uint64_t BlurHiddenFrames() const { return hiddenFrames_; }
  // True when this draws software frames itself (the surface constructor).
  bool DrawsDirectly() const { return direct_; }
  // The software pictures in memory (direct drawing only).
  RasterCache& Rasters() { return rasters_; }
  // Keeps rasters on disk in `store` (not owned; null: none) so the next
  // start reads them instead of rasterising (direct drawing only).
  void SetRasterStore(RasterStore* store) { rasters_.SetStore(store); }

 private:
  // The raster size DrawSprite asks for `quad` (`rasterSize` when given).
  SDL_Point DrawnSize(const Quad& quad, SDL_Point rasterSize) const;
  // Whether `tint` is baked into the raster `quad` draws from.
  static bool BakesTint(const Quad& quad, Color tint);
  // The most pixels one picture is rasterised at on this screen.
  std::size_t PictureBudget() const;
  struct SpriteKey {
    const Sprite* sprite;
    int w, h;
    bool silhouette;
    bool mirrored;
    bool operator==(const SpriteKey&) const = default;
  };
  struct SpriteKeyHash {
    std::size_t operator()(const SpriteKey& k) const noexcept;
  };
  struct Cached {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
    SDL_Surface* pixels = nullptr;  // software renderer: kept to make tinted copies
  };
  // A software-path copy of a sprite texture with its tint multiplied in:
  // SDL's software renderer blends colour- or alpha-modulated pictures
  // several times slower than plain ones, which a full-screen tinted
  // backdrop made the costliest draw of a frame.
  struct TintKey {
    SpriteKey base;
    std::uint32_t rgba;
    bool operator==(const TintKey&) const = default;
  };
  struct TintKeyHash {
    std::size_t operator()(const TintKey& k) const noexcept;
  };
  using SpriteEntry = std::pair<const SpriteKey, Cached>;
  using TextureRasters = std::unordered_map<SDL_Texture*, const engine::Raster*>;
  struct TextEntry {
    TTF_Font* font;
    std::string text;
    TextRun run;
    std::uint64_t lastUsed = 0;
    engine::Raster raster;  // direct drawing: the run's pixels
    TextureRasters::node_type node;  // a spare entry's map node, for its next texture
  };
  // Evicted entries kept with their memory, so a new text (a level number)
  // is made without allocating in this class.
  static constexpr std::size_t kSpareTexts = 8;
  std::unique_ptr<TextEntry> TakeTextEntry();

  SpriteEntry* TextureEntry(const Sprite& sprite, int widthPx, int heightPx, bool silhouette, bool mirrored);
  // Direct drawing: `raster` placed by `quad` (snapped to its own size when
  // upright and within a pixel, else sampled).
  void DrawRaster(const engine::Raster& raster, const Quad& quad, BlitTint tint, BlitMode mode);
  void DrawSpriteDirect(const Sprite& sprite, const Quad& quad, int w, int h, bool blink);
  RasterCache::Found FindRaster(const Sprite& sprite, const Quad& quad, int w, int h, bool blink);
  // For an upright whole picture drawn at w x h that is larger than the
  // screen: the part of it the screen shows, or may show as it moves by
  // `quad.travel` (false: keep it whole).
  bool SeenPart(const Quad& quad, int w, int h, PictureWindow& seen) const;
  // The quad's travel slack in the pixels of the picture drawn w x h.
  static int SlackX(const Quad& quad, int w);
  static int SlackY(const Quad& quad, int h);
  // Where a raster holding only `found.window` of the picture goes on screen.
  static Quad PartQuad(const Quad& quad, const RasterCache::Found& found);
  // Direct drawing of a flat picture (one plain rectangle) shown whole and
  // upright: the premultiplied pixel its raster would hold, drawn as
  // `tint`, and the screen rectangle it covers; false for any other picture
  // or placement (it is then rasterised as usual).
  bool FlatFill(const Sprite& sprite, const Quad& quad, bool blink, std::uint32_t& pixel, BlitTint& tint,
                PixelRect& rect) const;
  // The unscaled copy that shows `raster` placed by `quad`: false when the
  // quad is turned, flipped upside down or not within a pixel of the
  // raster's size.
  static bool UprightCopy(const engine::Raster& raster, const Quad& quad, PixelRect& src, int& x, int& y);
  // Draws directly into `target` from now on; false (drawing through SDL)
  // when its pixels cannot be written as 32-bit ARGB.
  bool Attach(SDL_Surface* target);
  // Direct drawing: the blitter's calls, drawn at once or kept in the
  // frame's list.
  void BlitClear(std::uint32_t argb);
  void BlitFill(PixelRect rect, std::uint32_t premultiplied);
  void BlitCopy(const engine::Raster& raster, PixelRect src, int x, int y, bool mirror, BlitTint tint, BlitMode mode);
  void BlitPlaced(const engine::Raster& raster, const BlitPlacement& placement, BlitTint tint, BlitMode mode);
  // Whether the blitter's calls go into the frame's list now.
  bool Gathering() const { return direct_ && redrawChanges_ && listOpen_ && !listDrawn_; }
  // Draws the frame's list where it differs from the last frame's; the
  // rest of the frame is drawn at once.
  void DrawGathered();
  // Before a draw the list cannot hold (one that reads the screen or goes
  // through SDL): the list is drawn first, and the next frame is drawn whole.
  void DrawingOutsideList();
  // The part of the screen beside a blur of `area` when it is one
  // rectangle (the blur spans the screen one way and reaches an edge the
  // other): what a frame that shows the blur again draws. False otherwise.
  bool BesideBlur(PixelRect area, PixelRect& beside) const;
  // The draw of the held blur shown again, in the frame's list.
  void AddHeldBlur(PixelRect area);
  SDL_Texture* Tinted(const SpriteEntry& base, Color tint);
  void DrawBlur(const Quad& quad);
  void Copy(SDL_Texture* texture, const Quad& quad, Color tint, SDL_BlendMode blend);
  void CopyTurned(SDL_Texture* texture, const Quad& quad, Color tint);
  void CopyClipped(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
  // Once a second: Evict, the raster cache's eviction, the blur's buffers
  // handed back when unused, and the free pages after any of those.
  void Sweep();
  void Evict();
  // The target's clip (and the SDL renderer's): the caller's clip rectangle,
  // within the part of the screen drawn while hiding under a held blur.
  void ApplyClip();

  SDL_Renderer* renderer_;
  int width_, height_;
  bool software_ = false;
  // Direct drawing: the target's pixels, the rasters, and the rasters of
  // the text runs' textures by texture.
  bool direct_ = false;
  bool collecting_ = false;
  SDL_Window* window_ = nullptr;  // software renderer of a window: its surface is the target
  SDL_Surface* surface_ = nullptr;
  PixelTarget target_{};
  RasterCache rasters_;
  TextureRasters textureRasters_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterCount_ = 0;
  std::unordered_map<SpriteKey, Cached, SpriteKeyHash> sprites_;
  std::unordered_map<TintKey, Cached, TintKeyHash> tinted_;
  std::vector<std::unique_ptr<TextEntry>> texts_;  // stable addresses until evicted
  std::vector<std::unique_ptr<TextEntry>> spareTexts_;
  // Direct drawing: helper threads that share large scaled copies and the
  // blur with the drawing thread (started with the first such work).
  BandWorkers workers_{BandWorkers::HelpersFor(std::thread::hardware_concurrency())};
  // Direct drawing: the blur, reduced, blurred and stretched by us.
  SoftBlur softBlur_{workers_};
  // The last full-strength blur drawn directly: where, how, the frame it
  // was drawn in and the frame it was last worked out in, and whether the
  // frame before drew the same one (only a steady blur is shown again).
  struct HeldBlur {
    PixelRect area{};
    SoftBlur::Look look{};
    std::uint64_t frame = 0, workedOut = 0;
    bool steady = false;
  };
  HeldBlur held_;
  // The last frame any blur was drawn directly in.
  std::uint64_t lastBlurFrame_ = 0;
  // Something was released since the last sweep (see PagesHandedBackCount),
  // and the cache's dropped bytes at that sweep.
  bool releasedSinceSweep_ = false;
  std::size_t droppedAtSweep_ = 0;
  std::uint64_t pagesHandedBack_ = 0;
  std::uint64_t blurRefresh_ = 1;
  std::uint64_t hiddenFrames_ = 0;
  int blursThisFrame_ = 0;
  // While hiding: the part of the screen drawn (the rest is the held blur's),
  // and whether the blur came as held.
  bool hiding_ = false;
  bool blurMissed_ = false;
  PixelRect shown_{};
  // The clip rectangle the caller set (SetClipRect), if any.
  bool callerClipped_ = false;
  SDL_Rect callerClip_{0, 0, 0, 0};
  // Drawing through SDL: the blur read back, blurred and stretched in a texture.
  TextureBlur textureBlur_;
  // Accelerated path: the frame's texture, which the blur reduces its part
  // of on the GPU before reading it back.
  bool targets_ = false;
  SDL_Texture* frameTarget_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  bool inFrame_ = false;
  // Direct drawing of only what changed: this frame's draws and the last
  // frame's, whether the target holds what the last list drew, whether this
  // frame's list was drawn already and whether it holds all of the frame.
  bool redrawChanges_ = false;
  DrawList frameList_;
  DrawList lastList_;
  DamageRects damage_;
  bool lastListShown_ = false;
  bool listOpen_ = false;
  bool listDrawn_ = false;
  // A frame whose list up to here is drawn already (the blur was worked out
  // over it): the draws from this one on are drawn whole at its end.
  static constexpr std::size_t kNoTail = static_cast<std::size_t>(-1);
  std::size_t listTail_ = kNoTail;
  bool listWhole_ = true;
  std::uint64_t redrawnPixels_ = 0;
  bool redrewWhole_ = false;
};

}  // namespace engine
