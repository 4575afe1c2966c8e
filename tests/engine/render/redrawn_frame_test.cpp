// The software frame drawn again only where it changed is, byte for byte,
// the frame drawn whole: each game scene as the game builds it, and small
// fixtures, are drawn by two renderers from the same state every frame, one
// keeping its last frame and one drawing everything, and their screens
// compared after each frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/object_manager.h"
#include "core/player.h"
#include "engine/anim/animator_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "render_fixture.h"
#include "scenes/dressing_room.h"
#include "scenes/main_scene.h"
#include "scenes/menu_scene.h"
#include "support/temp_data_dir.h"
#include "ui/hud/gmui.h"

namespace {

constexpr float kStep = 1.0f / 60;

// A software screen of its own and the Graphics drawing into it.
struct Drawn {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
  Drawn(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = std::make_unique<engine::Graphics>(renderer, surface);
  }
  ~Drawn() {
    graphics.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The first pixel where the two screens differ, as "x,y", or "" when none.
std::string FirstDifference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
    if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) == 0) continue;
    for (int x = 0; x < a->w; ++x)
      if (ra[x] != rb[x]) return std::to_string(x) + "," + std::to_string(y);
  }
  return "";
}

// A world drawn twice a frame: by `kept` (the render system as the game adds
// it, drawing what changed) and by `whole` (drawing everything each frame).
class TwoScreens {
 public:
  TwoScreens(int w, int h) : kept_(w, h), whole_(w, h) {
    world_ = std::make_unique<engine::World>();
  }
  ~TwoScreens() {
    world_.reset();
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
  }
  engine::World& World() { return *world_; }
  // After the world's other systems are added: the two drawing ones.
  void AddRenderers() {
    keptSystem_ = &world_->AddSystem<engine::RenderSystem>(*kept_.graphics);
    world_->AddSystem<engine::RenderSystem>(*whole_.graphics);
    whole_.graphics->SetRedrawsChangesOnly(false);
  }
  // One frame; a failure names the frame and the first pixel that differs.
  void FrameAndCompare(int frame) {
    world_->RunFrame(kStep);
    const std::string at = FirstDifference(kept_.surface, whole_.surface);
    EXPECT_EQ(at, "") << "frame " << frame << " differs at " << at;
    if (!kept_.graphics->RedrewWhole()) ++partial_;
  }
  engine::Graphics& Kept() { return *kept_.graphics; }
  // Frames that the kept renderer drew only in part.
  int Partial() const { return partial_; }

 private:
  Drawn kept_, whole_;
  std::unique_ptr<engine::World> world_;
  engine::RenderSystem* keptSystem_ = nullptr;
  int partial_ = 0;
};

// What a scene case does before frame `i`.
using Step = std::function<void(int i)>;

struct SceneCase {
  const char* name;
  const char* scene;
  int width, height;
  int frames;
  Step step;  // may be empty
  bool somePartial;  // at least one frame is drawn only in part
};

void Strike(int i) {
  if (i % 12 != 0) return;
  core::Player* boxer = core::Player::Instance();
  if ((i / 12) % 2) boxer->TapLeft(); else boxer->TapRight();
  core::ObjectManager::Instance()->Reborn();
  boxer->currentBar = 100;
}

const SceneCase kScenes[] = {
    {"MainStrikes", "Main", 720, 1280, 90, Strike, true},
    {"MainStrikesTallPhone", "Main", 1080, 2340, 40, Strike, true},
    {"MainStandingStill", "Main", 720, 1280, 40, nullptr, true},
    {"MainCameraMoving", "Main", 720, 1280, 40,
     [](int i) {
       Strike(i);
       engine::Transform& t = engine::Camera::Main()->GetTransform();
       const engine::Vec3 p = t.LocalPosition();
       t.SetLocalPosition({p.x + (i % 10 < 5 ? 0.013f : -0.011f), p.y + 0.007f, p.z});
     },
     false},
    {"MainPauseOpensOverTheBlur", "Main", 720, 1280, 60,
     [](int i) {
       if (i < 20) Strike(i);
       if (i == 20) hud::GMUI::Instance()->PauseGame();
     },
     true},
    {"Menu", "Menu", 720, 1280, 60, nullptr, true},
    {"DressingRoom", "Menu_Characters", 720, 1280, 40, nullptr, true},
};

class RedrawnScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RedrawnScene, EveryFrameIsTheFrameDrawnWhole) {
  const SceneCase& c = GetParam();
  testing_support::TempDataDir data("ko_redrawn_");
  engine::SettingsStore::Reset();
  engine::random::Seed(5);
  engine::World::RegisterScene("Main", scenes::BuildMainScene);
  engine::World::RegisterScene("Menu", scenes::BuildMenuScene);
  engine::World::RegisterScene("Menu_Characters", scenes::BuildDressingRoom);
  {
    TwoScreens screens(c.width, c.height);
    engine::World& world = screens.World();
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    world.AddSystem<engine::TweenSystem>();
    screens.AddRenderers();
    ASSERT_TRUE(world.LoadSceneNow(c.scene));
    ASSERT_TRUE(screens.Kept().DrawsDirectly());
    for (int i = 0; i < c.frames && !HasFailure(); ++i) {
      if (c.step) c.step(i);
      screens.FrameAndCompare(i);
    }
    if (c.somePartial) {
      EXPECT_GT(screens.Partial(), 0) << "no frame took the shortcut: the case tests nothing";
    }
  }
  engine::SettingsStore::Reset();
}

INSTANTIATE_TEST_SUITE_P(Scenes, RedrawnScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Small fixtures where the frame before shows through: a picture changing
// under a half-transparent one, a picture moving off what it covered, one
// appearing and going, two trading places.
struct FixtureCase {
  const char* name;
  // Changes the fixture before frame `i`; `under`, `over`: the two sprites.
  void (*step)(int i, engine::SpriteRenderer& under, engine::SpriteRenderer& over);
};

const FixtureCase kFixtures[] = {
    {"TintChangesUnderAnother",
     [](int i, engine::SpriteRenderer& under, engine::SpriteRenderer&) {
       under.color = {1, 0.5f + 0.05f * static_cast<float>(i % 8), 1, 1};
     }},
    {"UnderMovesFromBehind",
     [](int i, engine::SpriteRenderer& under, engine::SpriteRenderer&) {
       under.GetTransform().SetLocalPosition({0.37f * static_cast<float>(i % 6), 0.21f * static_cast<float>(i % 4), 0});
     }},
    {"OverTurnsAndFades",
     [](int i, engine::SpriteRenderer&, engine::SpriteRenderer& over) {
       over.GetTransform().SetLocalRotation(7.0f * static_cast<float>(i));
       over.color = {1, 1, 1, i % 5 == 0 ? 0.0f : 0.6f};
     }},
    {"OverComesAndGoes",
     [](int i, engine::SpriteRenderer&, engine::SpriteRenderer& over) {
       over.Object().SetActive(i % 3 != 0);
     }},
    // Same places, same sizes, other pixels.
    {"PicturesSwappedInPlace",
     [](int i, engine::SpriteRenderer& under, engine::SpriteRenderer& over) {
       if (i % 3) std::swap(under.sprite, over.sprite);
     }},
};

class RedrawnFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RedrawnFixture, EveryFrameIsTheFrameDrawnWhole) {
  render_test::AssetFolder assets;
  const engine::Sprite* square = assets.Add(std::string("redrawn_square_") + GetParam().name,
                                            render_test::PathSquareSvg(40, 40, "#d04020"));
  const engine::Sprite* glass = assets.Add(std::string("redrawn_glass_") + GetParam().name,
                                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                                           "<circle cx=\"20\" cy=\"20\" r=\"18\" fill=\"#2060f0\" fill-opacity=\"0.5\"/></svg>");
  const engine::Sprite* ring = assets.Add(std::string("redrawn_ring_") + GetParam().name,
                                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                                          "<circle cx=\"20\" cy=\"20\" r=\"15\" fill=\"none\" stroke=\"#f0e020\" "
                                          "stroke-width=\"5\"/></svg>");
  TwoScreens screens(160, 200);
  engine::World& world = screens.World();
  screens.AddRenderers();
  auto& camera = world.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetLocalPosition({0, 0, -10});
  camera.AddComponent<engine::Camera>().SetOrthographicSize(5);
  auto& backdrop = world.CreateObject("backdrop");
  backdrop.AddComponent<engine::SpriteRenderer>(square).sortingOrder = -1;
  backdrop.GetTransform().SetLocalScale({4, 5, 1});
  auto& under = world.CreateObject("under").AddComponent<engine::SpriteRenderer>(glass);
  under.GetTransform().SetLocalPosition({0.5f, 0.3f, 0});
  auto& over = world.CreateObject("over").AddComponent<engine::SpriteRenderer>(ring);
  over.sortingOrder = 1;
  over.GetTransform().SetLocalPosition({0.9f, 0.6f, 0});
  for (int i = 0; i < 30 && !HasFailure(); ++i) {
    GetParam().step(i, under, over);
    screens.FrameAndCompare(i);
  }
  EXPECT_GT(screens.Partial(), 0) << "no frame took the shortcut: the case tests nothing";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RedrawnFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// What a frame draws again, in pixels: nothing when nothing changed, the
// two places of a moved picture when one moved, all of it after a resize.
TEST(RedrawnPixels, OnlyWhatChangedIsDrawnAgain) {
  render_test::AssetFolder assets;
  const engine::Sprite* dot = assets.Add("redrawn_counted_dot", render_test::PathSquareSvg(10, 10, "#30c060"));
  render_test::Screen screen(100, 100);
  screen.AddCamera(5, 0, 0, engine::Color{0.1f, 0.2f, 0.3f, 1});
  auto& sprite = screen.AddSprite(dot, {0, 0, 0});
  sprite.GetTransform().SetLocalScale({10, 10, 1});
  screen.Frame();
  EXPECT_TRUE(screen.Graphics().RedrewWhole()) << "the first frame has no frame before it";
  screen.Frame();
  EXPECT_EQ(screen.Graphics().RedrawnPixels(), 0u);
  EXPECT_FALSE(screen.Graphics().RedrewWhole());
  // 1 unit is 10 px here: 10 x 10 px moved by 20 px, two separate squares.
  sprite.GetTransform().SetLocalPosition({2, 0, 0});
  screen.Frame();
  EXPECT_EQ(screen.Graphics().RedrawnPixels(), 200u);
  screen.Frame();
  EXPECT_EQ(screen.Graphics().RedrawnPixels(), 0u);
}

}  // namespace
