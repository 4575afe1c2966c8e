// The real gameplay scene drawn by the software renderer at 720 x 1280: our
// own blitter draws the same picture as SDL's software renderer did (turned
// limbs aside, which are now smooth), hides the backdrop behind the opaque
// background, and no frame of steady play allocates, with the disk raster
// cache on or off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/object_manager.h"
#include "core/player.h"
#include "engine/anim/animator_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/render/graphics.h"
#include "engine/render/raster_store.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"
#include "support/alloc_counter.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 720, kH = 1280;
constexpr float kStep = 1.0f / 60;

// One run of "Main" drawn into a surface, with a strike every `every`
// frames; with `sdlToo`, each frame is drawn a second time into a surface of
// its own through SDL's software renderer, from the same state.
class DrawnRun {
 public:
  DrawnRun(bool direct, bool store, bool sdlToo = false) : temp_("ko_gameplay_frame_"), dir_(temp_.Path()) {
    engine::random::Seed(11);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    graphics_ = direct ? std::make_unique<engine::Graphics>(renderer_, surface_)
                       : std::make_unique<engine::Graphics>(renderer_, kW, kH);
    if (store) {
      store_ = std::make_unique<engine::RasterStore>(dir_ / "rasters", std::size_t{64} << 20);
      graphics_->SetRasterStore(store_.get());
    }
    engine::World::RegisterScene("Main", scenes::BuildMainScene);
    world_ = std::make_unique<engine::World>();
    engine::ui::AddInterfaceSystems(*world_);
    world_->AddSystem<engine::PhysicsSystem>();
    world_->AddSystem<engine::AnimatorSystem>();
    world_->AddSystem<engine::TweenSystem>();
    render_ = &world_->AddSystem<engine::RenderSystem>(*graphics_);
    if (sdlToo) {
      sdlSurface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      sdlRenderer_ = SDL_CreateSoftwareRenderer(sdlSurface_);
      sdlGraphics_ = std::make_unique<engine::Graphics>(sdlRenderer_, kW, kH);
      world_->AddSystem<engine::RenderSystem>(*sdlGraphics_);
    }
    EXPECT_TRUE(world_->LoadSceneNow("Main"));
    world_->RunFrame(kStep);
    boxer_ = core::Player::Instance();
    column_ = core::ObjectManager::Instance();
  }
  ~DrawnRun() {
    world_.reset();
    graphics_.reset();
    sdlGraphics_.reset();
    store_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (sdlSurface_) SDL_FreeSurface(sdlSurface_);
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
  }
  // `frames` frames with a strike from alternating sides every `every`;
  // weapons are cleared and the bar refilled, so the run goes on.
  void Play(int frames, int every) {
    for (int i = 0; i < frames; ++i) {
      if (i % every == 0) {
        if (++strikes_ % 2) boxer_->TapLeft(); else boxer_->TapRight();
        column_->Reborn();
        boxer_->currentBar = 100;
      }
      world_->RunFrame(kStep);
    }
  }
  // `frames` frames without a strike.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) world_->RunFrame(kStep);
  }
  // A pixel of the frame; `sdl`: of the one SDL's renderer drew.
  std::uint32_t Pixel(int x, int y, bool sdl = false) const {
    const SDL_Surface* s = sdl ? sdlSurface_ : surface_;
    return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
  }
  engine::RenderSystem& Render() { return *render_; }
  engine::Graphics& Graphics() { return *graphics_; }

 private:
  testing_support::TempDataDir temp_;  // removed last, after everything drawn from it
  fs::path dir_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Graphics> graphics_;
  SDL_Surface* sdlSurface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<engine::Graphics> sdlGraphics_;
  std::unique_ptr<engine::RasterStore> store_;
  std::unique_ptr<engine::World> world_;
  engine::RenderSystem* render_ = nullptr;
  core::Player* boxer_ = nullptr;
  core::ObjectManager* column_ = nullptr;
  int strikes_ = 0;
};

TEST(GameplayFrame, OurBlitterDrawsThePictureSdlsRendererDrew) {
  DrawnRun run(true, false, /*sdlToo=*/true);
  run.Play(60, 10);
  ASSERT_TRUE(run.Graphics().DrawsDirectly());
  std::vector<std::uint32_t> before, after;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      before.push_back(run.Pixel(x, y, true));
      after.push_back(run.Pixel(x, y));
    }
  // 8 x 8 block averages: edges placed half a pixel apart average out, a
  // missing, misplaced or miscoloured picture changes whole blocks. The
  // boxer's turned limbs and the flying debris are smooth now where they
  // were jagged, and stretched copies place their edges up to a pixel
  // apart, which changes the blocks along those outlines a little.
  constexpr int kBlock = 8;
  double total = 0, worst = 0;
  int blocks = 0, off = 0;
  for (int by = 0; by < kH; by += kBlock)
    for (int bx = 0; bx < kW; bx += kBlock) {
      double d = 0;
      for (int c = 0; c < 3; ++c) {
        double a = 0, b = 0;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            a += (before[static_cast<std::size_t>(y) * kW + x] >> (8 * c)) & 0xff;
            b += (after[static_cast<std::size_t>(y) * kW + x] >> (8 * c)) & 0xff;
          }
        d += std::fabs(a - b) / (kBlock * kBlock) / 3;
      }
      total += d;
      off += d > 12;
      worst = std::max(worst, d);
      ++blocks;
    }
  EXPECT_LT(total / blocks, 1.5);
  EXPECT_LT(off, blocks * 3 / 200) << "more than 1.5 % of the picture differs";
  EXPECT_LT(worst, 60) << "a picture is missing or misplaced";
}

TEST(GameplayFrame, TheBackdropHiddenBehindTheOpaqueBackgroundIsNotDrawn) {
  // One game world at a time: its managers are single instances.
  {
    DrawnRun run(true, false);
    run.Play(10, 5);
    EXPECT_GE(run.Render().LastHiddenCount(), 2u) << "the backdrop and its fade lie behind the background";
    EXPECT_FALSE(run.Render().LastFrameCleared()) << "the opaque background covers the screen: no clear under it";
  }
  DrawnRun sdl(false, false);
  sdl.Play(10, 5);
  EXPECT_EQ(sdl.Render().LastHiddenCount(), 0u);
  EXPECT_TRUE(sdl.Render().LastFrameCleared());
}

class GameplayFrameAllocations : public ::testing::TestWithParam<bool> {};

TEST_P(GameplayFrameAllocations, NoSteadyFrameAllocates) {
  DrawnRun run(true, GetParam());
  // Warm-up: every picture of play rasterised, the pools at their size.
  run.Play(240, 4);
  std::uint64_t total = 0;
  for (int i = 0; i < 30; ++i) {
    run.Play(1, 1);  // a strike (allowed to fill the pools), then its frame
    testing_support::AllocationScope frames;
    run.Frames(3);
    total += frames.Count();
  }
  EXPECT_EQ(total, 0u);
}

INSTANTIATE_TEST_SUITE_P(RasterStore, GameplayFrameAllocations, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DiskCacheOn" : "DiskCacheOff"; });

}  // namespace
