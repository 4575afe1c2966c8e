// The game as a player runs it, headless at 720 x 1280: the world and its
// systems assembled as the game loop does, the real Main scene with the bot
// tapping through the input road, the disk raster cache on. After a warm-up,
// frames with strikes, score changes, coins picked up (each one saved to
// disk), effects and the draining bar allocate nothing on the heap; and over
// a run and two more loads of the scene (as retries do), every picture of
// play shown after a scene's first frame was made ahead on the workers: none
// is rasterised on the drawing thread. So too through the ends of runs: the
// continue offer, the game-over panel with its rank and its pressed buttons,
// and the retries they lead to neither rasterise on the drawing thread nor
// wait for a picture asked ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/options.h"
#include "bot/auto_player.h"
#include "core/parallax_layer.h"
#include "core/player.h"
#include "data/coin_kind.h"
#include "data/game_manager_data.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/platform_session.h"
#include "engine/random.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/render/raster_cache.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/render/sprite.h"
#include "support/alloc_counter.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60;

// One headless game on a fresh data folder, Main played by the bot.
class SteadyPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::make_unique<testing_support::TempDataDir>("ko_steady_play_");
    engine::input::Reset();
    engine::random::Seed(7);
    std::string error;
    session_ = engine::PlatformSession::Start(true, &error);
    ASSERT_NE(session_, nullptr) << error;
    ASSERT_TRUE(session_->OpenScreen(std::pair{720, 1280}, &error)) << error;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.fixedDt = kStep;
    world_ = std::make_unique<engine::World>();
    app::AssembleGame(options, *world_, session_->GetGraphics());
    ASSERT_TRUE(world_->LoadSceneNow("Main"));
    savePath_ = data_->Path() / "kzyumy0u";
    // Counts the durable writes of the save file: each is one rename onto it.
    engine::files::SetFaultHook([this](engine::files::FileOp op, const fs::path& path) {
      if (op == engine::files::FileOp::Rename && path.native() == savePath_.native()) ++saves_;
      return 0;
    });
  }
  void TearDown() override {
    engine::files::SetFaultHook({});
    world_.reset();
    session_.reset();
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
    data_.reset();
  }

  std::unique_ptr<testing_support::TempDataDir> data_;
  std::unique_ptr<engine::PlatformSession> session_;
  std::unique_ptr<engine::World> world_;
  fs::path savePath_;
  int saves_ = 0;
};

TEST_F(SteadyPlay, FramesOfAPlayedRunAllocateNothing) {
  // Warm-up: every picture of play made, the pools, the effect lists and
  // the save's buffers at their working size.
  for (int i = 0; i < 1800; ++i) world_->RunFrame(kStep);
  const core::Player* boxer = core::Player::Instance();
  const data::GameManagerData* profile = data::GameManagerData::Instance();
  ASSERT_NE(boxer, nullptr);
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(boxer->currentStatus, core::Player::Status::DEAD) << "the bot should still be playing";
  const int strikes = boxer->countAttack;
  const int gold = profile->GetGold(data::CoinKind::Coins);
  const int saves = saves_;
  const float bar = boxer->currentBar;
  float lowestBar = bar;

  std::vector<int> allocatingFrames;
  std::uint64_t total = 0;
  for (int i = 0; i < 3600; ++i) {
    testing_support::AllocationScope frame;
    world_->RunFrame(kStep);
    if (const std::uint64_t n = frame.Count()) {
      total += n;
      if (allocatingFrames.size() < 20) allocatingFrames.push_back(i);
    }
    lowestBar = std::min(lowestBar, boxer->currentBar);
  }
  // What the measured frames went through.
  EXPECT_NE(boxer->currentStatus, core::Player::Status::DEAD);
  EXPECT_GE(boxer->countAttack - strikes, 100) << "strikes, and the score with them";
  EXPECT_GE(profile->GetGold(data::CoinKind::Coins) - gold, 3) << "coins picked up";
  EXPECT_GE(saves_ - saves, 3) << "each pickup saved";
  EXPECT_LT(lowestBar, bar) << "the bar drained";
  EXPECT_EQ(total, 0u) << "allocations in " << allocatingFrames.size() << "+ frames, the first at "
                       << (allocatingFrames.empty() ? -1 : allocatingFrames.front());
}

TEST_F(SteadyPlay, PicturesShownAfterAScenesFirstFrameAreMadeAhead) {
  core::AutoPlayer::ResetTotal();
  const engine::RasterCache& rasters = session_->GetGraphics().Rasters();
  world_->RunFrame(kStep);
  EXPECT_GT(rasters.SvgRasterCount(), 0u) << "a fresh data folder: the first frame rasterises";
  // The backdrop that hides the rest is made first, on its own.
  const std::uint64_t firstFrame = rasters.DrawingThreadSvgCount();
  EXPECT_LE(firstFrame, 1u);
  // A run: the tutorial's two steps, weapons and coins out of the pools,
  // strike bursts and their flash, the score gaining digits, the bar
  // draining. Then the scene loaded again, as a retry does,
  // twice: each load picks the column's kind anew.
  for (int load = 0; load < 3; ++load) {
    if (load > 0) world_->LoadScene("Main");
    for (int i = 0; i < (load == 0 ? 2400 : 600); ++i) world_->RunFrame(kStep);
  }
  EXPECT_GE(core::AutoPlayer::Total().strikes, 150);
  EXPECT_EQ(world_->SceneLoads(), 3u);
  EXPECT_EQ(rasters.DrawingThreadSvgCount() - firstFrame, 0u)
      << "pictures rasterised on the drawing thread after a scene's first frame, " << rasters.WaitedSvgCount()
      << " with nothing to draw meanwhile";
}

TEST_F(SteadyPlay, TheBackdropsKeepOnlyWhatTheScreenShows) {
  // The backdrops reach far past the screen's edges; only the part on
  // screen (and a small margin) is kept in memory. The column's backdrop
  // stands still while the camera follows the boxer from side to side: its
  // part reaches as far as the camera goes, so a side change needs nothing
  // new.
  for (int i = 0; i < 120; ++i) world_->RunFrame(kStep);
  const engine::RasterCache& rasters = session_->GetGraphics().Rasters();
  const engine::GameObject* bg = world_->Find("BG");
  ASSERT_NE(bg, nullptr);
  const auto* backdrop = bg->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(backdrop, nullptr);
  ASSERT_TRUE(backdrop->seenFrom.has_value()) << "the scene tells where the camera goes";
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const float ppu = camera->PixelsPerUnit();
  const engine::SpriteRenderer::CameraRange& range = *backdrop->seenFrom;
  EXPECT_GT(range.hi.x - range.lo.x, 0.5f) << "the boxer's two sides";
  const int across = static_cast<int>(std::ceil((range.hi.x - range.lo.x) * ppu));
  const int along = static_cast<int>(std::ceil((range.hi.y - range.lo.y) * ppu));
  const engine::Vec3 half = backdrop->Bounds().extents;
  const double whole = 4.0 * half.x * ppu * half.y * ppu;
  constexpr int m = 2 * engine::RasterCache::kWindowMargin + 2;
  EXPECT_GT(rasters.RasterCount(), 10u);
  EXPECT_LE(rasters.LargestRaster(), std::size_t(720 + across + m) * std::size_t(1280 + along + m));
  EXPECT_LT(static_cast<double>(rasters.LargestRaster()), 0.8 * whole) << "the backdrop is kept in part";
  // Both sides, over and over: nothing more is made for the backdrop.
  const std::uint64_t drawn = rasters.DrawingThreadSvgCount();
  for (int i = 0; i < 600; ++i) world_->RunFrame(kStep);
  EXPECT_GE(core::Player::Instance()->countAttack, 20) << "the bot strikes from both sides";
  EXPECT_EQ(rasters.DrawingThreadSvgCount(), drawn);
  EXPECT_LE(static_cast<double>(rasters.LargestRaster()), 0.8 * whole);
}

TEST_F(SteadyPlay, TheParallaxStripsKeepOnlyWhatTheCameraRangeShows) {
  // The strips above and below the column are several screens wide and
  // follow the camera by a fraction; told where the camera goes, each keeps
  // only the part seen from there, whichever side the boxer strikes from.
  for (int i = 0; i < 120; ++i) world_->RunFrame(kStep);
  const engine::GameObject* bg = world_->Find("BG");
  ASSERT_NE(bg, nullptr);
  const auto& backdropRange = bg->GetComponent<engine::SpriteRenderer>()->seenFrom;
  ASSERT_TRUE(backdropRange.has_value());
  const engine::GameObject* group = world_->Find("Background");
  ASSERT_NE(group, nullptr);
  int strips = 0;
  for (std::size_t i = 0; i < group->GetTransform().ChildCount(); ++i) {
    const engine::Transform& layer = group->GetTransform().Child(i);
    const auto* parallax = layer.Object().GetComponent<core::ParallaxLayer>();
    if (!parallax) continue;
    for (std::size_t k = 0; k < layer.ChildCount(); ++k) {
      const auto* tile = layer.Child(k).Object().GetComponent<engine::SpriteRenderer>();
      if (!tile) continue;
      ++strips;
      SCOPED_TRACE(tile->sprite ? tile->sprite->Id() : "?");
      ASSERT_TRUE(tile->seenFrom.has_value()) << "the scene tells where the camera goes";
      EXPECT_EQ(tile->seenFrom->follows, parallax->parallaxFactor);
      EXPECT_EQ(tile->seenFrom->lo.x, backdropRange->lo.x) << "the camera's range is the backdrop's";
      EXPECT_EQ(tile->seenFrom->hi.x, backdropRange->hi.x);
    }
  }
  EXPECT_GE(strips, 6) << "three layers, each a tile and its copy";
  const engine::RasterCache& rasters = session_->GetGraphics().Rasters();
  const std::uint64_t made = rasters.SvgRasterCount();
  for (int i = 0; i < 600; ++i) world_->RunFrame(kStep);
  EXPECT_GE(core::Player::Instance()->countAttack, 20) << "the bot strikes from both sides";
  EXPECT_EQ(rasters.SvgRasterCount(), made) << "no strip made again as the camera goes from side to side";
  // The backdrop's part (about a screen and a half) and the strips' parts
  // with the boxer, the bar and the score: within four screens; the strips
  // kept whole took five and a half.
  EXPECT_LT(rasters.Bytes(), std::size_t{4} * 720 * 1280 * 4);
}

TEST_F(SteadyPlay, RunsEndAndRetryOnPicturesMadeAhead) {
  // Steps as long as the long-run script's, so runs end within the test.
  constexpr float kCoarseStep = 0.05f;
  core::AutoPlayer::ResetTotal();
  const engine::RasterCache& rasters = session_->GetGraphics().Rasters();
  // A careless bot taps either side blindly, so each run soon ends; each
  // load of the scene brings a bot of its own.
  std::uint64_t load = 0;
  auto carelessBot = [&] {
    if (world_->SceneLoads() == load) return;
    load = world_->SceneLoads();
    engine::GameObject* object = world_->Find("AutoPlayer");
    auto* bot = object ? object->GetComponent<core::AutoPlayer>() : nullptr;
    ASSERT_NE(bot, nullptr);
    bot->policy = core::AutoPlayer::Policy::Random;
  };
  carelessBot();
  world_->RunFrame(kCoarseStep);
  const std::uint64_t firstFrame = rasters.DrawingThreadSvgCount();
  // The first scene's pictures asked ahead may still be on their way a few
  // frames on; the ends of runs start later.
  for (int i = 0; i < 60; ++i) world_->RunFrame(kCoarseStep);
  const std::uint64_t awaited = rasters.AwaitedPreparedCount();
  // A careless run ends on the lowest rank; better runs end on the others,
  // each shown for a frame on the first panel as it would be then.
  int ranksShown = 0;
  auto showEveryRank = [&] {
    engine::GameObject* rank = world_->Find("Rank");
    auto* image = rank ? rank->GetComponent<engine::ui::Image>() : nullptr;
    ASSERT_NE(image, nullptr);
    const engine::Sprite* earned = image->sprite;
    for (int r = 0; r < 4; ++r) {
      image->sprite = engine::Sprite::Get("ui/rank_" + std::to_string(r));
      world_->RunFrame(kCoarseStep);
      ++ranksShown;
    }
    image->sprite = earned;
  };
  int panelFrames = 0;
  for (int i = 0; i < 8000 && core::AutoPlayer::Total().retries < 2; ++i) {
    world_->RunFrame(kCoarseStep);
    carelessBot();
    const engine::GameObject* over = world_->Find("GameOver");
    if (over && over->ActiveInHierarchy() && ++panelFrames == 10) showEveryRank();
  }
  // The last retry's scene loads and plays a while.
  for (int i = 0; i < 120; ++i) world_->RunFrame(kCoarseStep);
  const core::AutoPlayer::Tally& tally = core::AutoPlayer::Total();
  EXPECT_EQ(tally.retries, 2) << "two runs ended on the game-over panel and were retried";
  EXPECT_GE(tally.deaths, 2);
  EXPECT_GE(panelFrames, 20) << "the game-over panel was up for a while";
  EXPECT_EQ(world_->SceneLoads(), 3u);
  EXPECT_EQ(ranksShown, 4) << "every rank shown on the game-over panel";
  EXPECT_EQ(rasters.DrawingThreadSvgCount() - firstFrame, 0u)
      << "pictures rasterised on the drawing thread after a scene's first frame";
  EXPECT_EQ(rasters.AwaitedPreparedCount() - awaited, 0u) << "frames that waited for a picture asked ahead";
}

}  // namespace
