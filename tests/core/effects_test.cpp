// Camera fit and zoom, the parallax tiling, hit flashes and the attack bar.
#include <string>

#include "core/bar_script.h"
#include "core/camera_follow.h"
#include "core/parallax_background.h"
#include "core/parallax_camera.h"
#include "core/parallax_layer.h"
#include "core/screen_scale.h"
#include "core_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"

namespace {

// Phones as tall as the reference or taller keep its visible width; screens
// wider than it (tablets up to 3:4) keep its visible height instead.
TEST(ScreenScaleTest, ReferenceWidthOnTallScreensAndReferenceHeightOnWideOnes) {
  core::ScreenScale fit;
  fit.size = 5;
  fit.screensize = {720, 1280};
  const struct {
    float w, h, size;
  } cases[] = {
      {1080, 1920, 5},         // the reference's shape
      {720, 1280, 5},
      {1080, 2340, 6.09375f},  // 9:19.5, taller: the reference's width
      {900, 2100, 5 * 720.0f * 2100 / (1280.0f * 900)},  // 9:21
      {480, 800, 5},           // 3:5, wider: the reference's height
      {768, 1024, 5},          // 3:4
      {1536, 2048, 5},
      {1200, 1920, 5},         // 10:16
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.w)) + "x" + std::to_string(static_cast<int>(c.h)));
    const float size = fit.SizeFor(c.w, c.h);
    EXPECT_FLOAT_EQ(size, c.size);
    // What the camera shows, in world units, against the reference's 5.625 x 10.
    const float visibleW = 2 * size * c.w / c.h, visibleH = 2 * size;
    EXPECT_GE(visibleW, 2 * 5 * 720.0f / 1280 - 1e-4f);
    EXPECT_GE(visibleH, 10 - 1e-4f);
  }
}

TEST(CameraFollowTest, ZoomInHoldsThenZoomsBackAndResetReturnsToBase) {
  engine::World world;
  auto& player = world.CreateObject("Boxer");
  player.SetTag("Player");
  auto& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(5);
  auto& follow = cam.AddComponent<core::CameraFollow>();
  follow.speedZoom = 0.25f;
  follow.zoomSize = 1;
  follow.yMin = -1;
  follow.yMax = 1;
  player.GetTransform().SetPosition({2, 7, 0});
  world.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(cam.GetTransform().Position().x, 2);
  EXPECT_FLOAT_EQ(cam.GetTransform().Position().y, 1);  // clamped

  follow.ZoomIn();
  for (int i = 0; i < 4; ++i) world.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 4);
  EXPECT_EQ(follow.stateCamera, 1);
  for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60);
  follow.ZoomIn();  // during the hold: only restarts the 1.5 s
  EXPECT_FLOAT_EQ(follow.timeRefresh, 1.5f);
  for (int i = 0; i < 95; ++i) world.RunFrame(1.0f / 60);
  EXPECT_EQ(follow.stateCamera, 2);
  for (int i = 0; i < 6; ++i) world.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5);
  EXPECT_EQ(follow.stateCamera, 0);

  follow.GameOver();
  for (int i = 0; i < 20; ++i) world.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5 - 1 - follow.zoomSizeEnd);
  follow.ResetCamera();
  for (int i = 0; i < 20; ++i) world.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5);
  EXPECT_EQ(follow.stateCamera, 0);
}

TEST(ParallaxTest, TilesLeapfrogTheCameraByTheTable) {
  engine::World world;
  auto& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  auto& layerObject = world.CreateObject("layer");
  auto& layer = layerObject.AddComponent<core::ParallaxLayer>();
  auto& tile = world.CreateObject("tile", &layerObject.GetTransform());
  tile.GetTransform().SetLocalScale({2, 1, 1});
  // A tile 1 unit wide scaled by 2: its copy goes 2 units to the right.
  tile.AddComponent<engine::SpriteRenderer>(engine::Sprite::Get("world/backdrop"));
  world.RunFrame(1.0f / 60);
  ASSERT_EQ(layer.listBG.size(), 1u);
  auto& pair = layer.listBG[0];
  auto x = [](engine::GameObject* o) { return o->GetTransform().Position().x; };
  EXPECT_FLOAT_EQ(x(pair.BG2) - x(pair.BG1), 2);

  struct Step {
    float camera;
    float bg1, bg2;
    bool isBG1;
  };
  // Margin 2: past the right tile + 2 the left one leaps ahead; below the
  // left tile - 2 the right one leaps behind.
  const Step steps[] = {
      {3.9f, 0, 2, true},   // not yet past 2 + 2
      {4.1f, 4, 2, false},  // BG1 leaps to 2 + 2
      {6.1f, 4, 6, true},   // BG2 leaps to 4 + 2
      {1.9f, 4, 2, false},  // below 4 - 2: BG2 back to 4 - 2
      {-0.1f, 0, 2, true},  // below 2 - 2: BG1 back to 2 - 2
  };
  for (const Step& s : steps) {
    cam.GetTransform().SetPosition({s.camera, 0, -10});
    world.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(x(pair.BG1), s.bg1) << "camera at " << s.camera;
    EXPECT_FLOAT_EQ(x(pair.BG2), s.bg2) << "camera at " << s.camera;
    EXPECT_EQ(pair.isBG1, s.isBG1) << "camera at " << s.camera;
  }
}

TEST(ParallaxTest, FactorZeroStaysAndOneKeepsItsPlaceOnScreen) {
  engine::World world;
  auto& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  auto& report = cam.AddComponent<core::ParallaxCamera>();
  auto& group = world.CreateObject("layers");
  group.AddComponent<core::ParallaxBackground>().parallaxCamera = &report;
  auto& still = world.CreateObject("still", &group.GetTransform());
  still.AddComponent<core::ParallaxLayer>().parallaxFactor = 0;
  auto& glued = world.CreateObject("glued", &group.GetTransform());
  glued.AddComponent<core::ParallaxLayer>().parallaxFactor = 1;
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(still.Name(), "Layer-0");
  EXPECT_EQ(glued.Name(), "Layer-1");
  cam.GetTransform().SetPosition({3, 0, 0});
  world.RunFrame(1.0f / 60);
  world.RunFrame(1.0f / 60);  // the one extra report with the tilt
  EXPECT_FLOAT_EQ(still.GetTransform().Position().x, 0);
  EXPECT_FLOAT_EQ(glued.GetTransform().Position().x, 3);
  EXPECT_FLOAT_EQ(glued.GetTransform().Position().y, 2);  // the tilt's upward shift
}

TEST(HitBlinkTest, TwoFlashesWithinATenthReturnAtTheFirstReset) {
  engine::World world;
  auto& o = world.CreateObject("burst");
  auto& particles = o.AddComponent<engine::ParticleRenderer>();
  auto& blink = o.AddComponent<core::HitBlinkParticle>();
  blink.sr = &particles;
  blink.matDefault = engine::Material::Shared("default");
  blink.matBlink = engine::Material::Shared("blink");
  blink.Active();
  world.RunFrame(0.05f);
  blink.Active();
  EXPECT_EQ(particles.GetMaterial(), blink.matBlink);
  world.RunFrame(0.051f);  // t = 0.101: the first reset is due
  EXPECT_EQ(particles.GetMaterial(), blink.matDefault);
  world.RunFrame(0.06f);   // the second reset changes nothing
  EXPECT_EQ(particles.GetMaterial(), blink.matDefault);
}

TEST(BarTest, ValueHolderClampsAndTheWidgetSwitchesColourAtThirtyPercent) {
  engine::World world;
  auto& o = world.CreateObject("bar");
  auto& fill = o.AddComponent<engine::ui::Image>();
  auto& bar = o.AddComponent<core::BarScript>();
  bar.content = &fill;
  core::HPbar holder;
  holder.bar = &bar;
  holder.Initialize(100);
  holder.CurrentVal(150);
  EXPECT_FLOAT_EQ(holder.currentVal, 100);
  holder.CurrentVal(-5);
  EXPECT_FLOAT_EQ(holder.currentVal, 0);

  bar.lerpSpeed = 100;  // lerpSpeed × Δt ≥ 1: the fill jumps to its target
  const std::pair<float, bool> cases[] = {{30, true}, {31, false}, {0, true}, {100, false}};
  for (const auto& [value, low] : cases) {
    holder.CurrentVal(value);
    world.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(fill.fillAmount, value / 100) << value;
    EXPECT_EQ(fill.color, low ? bar.lowColor : bar.fullColor) << value;
  }
}

}  // namespace
