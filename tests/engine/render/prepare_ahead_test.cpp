// What a scene may show later is made ahead with its first frame, on the
// disk store's worker: a parked object's picture, a particle burst's sprites
// and their white flash. Shown later, each is read from the store, never
// rasterised on the drawing thread; a picture asked ahead that is needed
// before the worker got to it is waited for, not made twice. A hidden
// panel's later looks are made ahead too: another picture it is given when it
// opens, a button's held look, a coloured picture drawn small while the panel
// pops in, one settling into a colour it had not shown before.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/raster_cache.h"
#include "engine/render/raster_store.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/temp_data_dir.h"

namespace {

using render_test::AssetFolder;
using render_test::PathSquareSvg;

enum class Later { ParkedSprite, Burst, FlashingBurst, MadeAfterTheFirstFrame };

TEST(PrepareAhead, WhatShowsLaterIsReadFromTheStore) {
  struct Case {
    const char* what;
    Later later;
    bool waitForWorker;  // the worker done before it shows (a player's pace)
    std::uint64_t drawingThread;
  };
  const Case cases[] = {
      {"a parked pooled object", Later::ParkedSprite, true, 0},
      {"a burst's sprite", Later::Burst, true, 0},
      {"a burst drawn as its flash", Later::FlashingBurst, true, 0},
      {"shown before the worker is done", Later::ParkedSprite, false, 0},
      {"nothing there at the first frame", Later::MadeAfterTheFirstFrame, true, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetFolder assets;
    const auto* back = assets.Add("ahead/back_" + std::to_string(n), PathSquareSvg(50, 50, "#203040"));
    const auto* later = assets.Add("ahead/later_" + std::to_string(n++), PathSquareSvg(80, 80, "#c04020"));
    testing_support::TempDir folder("ko_prepare_ahead_");
    engine::RasterStore store(folder.Path() / "rasters", std::size_t{8} << 20);
    render_test::Screen screen(200, 200);
    screen.Graphics().SetRasterStore(&store);
    screen.AddCamera(1);  // 100 px per unit
    screen.AddSprite(back, {0, 0}, 0);
    engine::GameObject* hidden = nullptr;
    engine::ParticleRenderer* burst = nullptr;
    auto build = [&] {
      if (c.later == Later::Burst || c.later == Later::FlashingBurst) {
        engine::GameObject& fx = screen.World().CreateObject("burst");
        burst = &fx.AddComponent<engine::ParticleRenderer>();
        burst->sprites = {later};
        burst->count = 4;
        burst->playOnActivate = false;
        burst->mayFlash = c.later == Later::FlashingBurst;
        hidden = &fx;
      } else {
        // Parked far off the screen, as a pool keeps its copies.
        hidden = &screen.AddSprite(later, {30, 30}, 1).Object();
        hidden->SetActive(false);
      }
    };
    if (c.later != Later::MadeAfterTheFirstFrame) build();
    screen.Frame();
    const engine::RasterCache& rasters = screen.Graphics().Rasters();
    const std::uint64_t svg = rasters.SvgRasterCount();
    if (c.waitForWorker) store.Flush();
    if (c.later == Later::MadeAfterTheFirstFrame) build();
    if (burst) {
      if (c.later == Later::FlashingBurst) burst->SetMaterial(engine::Material::Shared("blink"));
      burst->speedMin = burst->speedMax = 0;
      burst->gravity = 0;
      burst->Play();
    } else {
      hidden->GetTransform().SetLocalPosition({0.5f, 0.5f, 0});
      hidden->SetActive(true);
    }
    for (int i = 0; i < 3; ++i) screen.Frame();
    EXPECT_EQ(rasters.DrawingThreadSvgCount(), c.drawingThread);
    EXPECT_EQ(rasters.SvgRasterCount() - svg, c.drawingThread) << "the others are read from the store";
  }
}

enum class Opens {
  WithAnotherPicture,      // named among those it may show
  WithAnUnnamedPicture,    // given a picture nobody named: made when shown
  AsAHeldButton,           // its button's held (or disabled) look
  PoppingIn,               // coloured, drawn at half its size for a frame
  InAColourSeenElsewhere,  // the picture already shows in another colour
};

TEST(PrepareAhead, AHiddenPanelsLaterLooksAreReadFromTheStore) {
  struct Case {
    const char* what;
    Opens opens;
    std::uint64_t drawingThread;
  };
  const Case cases[] = {
      {"another picture it may show", Opens::WithAnotherPicture, 0},
      {"a picture nobody named", Opens::WithAnUnnamedPicture, 1},
      {"a button held", Opens::AsAHeldButton, 0},
      {"a coloured picture popping in", Opens::PoppingIn, 0},
      {"a colour the picture shows elsewhere", Opens::InAColourSeenElsewhere, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetFolder assets;
    const std::string id = std::to_string(n++);
    const auto* plate = assets.Add("ahead/plate_" + id, PathSquareSvg(60, 20, "#c0c0c0"));
    const auto* other = assets.Add("ahead/other_" + id, PathSquareSvg(60, 20, "#40c040"));
    testing_support::TempDir folder("ko_prepare_panel_");
    engine::RasterStore store(folder.Path() / "rasters", std::size_t{8} << 20);
    render_test::Screen screen(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
    screen.Graphics().SetRasterStore(&store);
    engine::World& world = screen.World();
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // In play: the same picture, larger and in a colour of its own, on the screen.
    if (c.opens == Opens::InAColourSeenElsewhere)
      engine::ui::CreateElement(world, "InPlay", &canvas.GetTransform(), {0.5f, 0.5f}, {0, 300}, {300, 90})
          .AddComponent<engine::ui::Image>(plate)
          .color = {1, 0.5f, 0.5f, 1};
    // The panel, hidden, with its picture large enough for a colour to be
    // baked into its raster.
    engine::GameObject& panel = engine::ui::CreateElement(world, "Panel", &canvas.GetTransform(), {0.5f, 0.5f},
                                                          {0, 0}, {400, 300});
    engine::GameObject& element =
        engine::ui::CreateElement(world, "Plate", &panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {240, 72});
    auto& image = element.AddComponent<engine::ui::Image>(plate);
    engine::ui::Button* button = nullptr;
    if (c.opens == Opens::WithAnotherPicture) image.mayShow = {plate, other};
    if (c.opens == Opens::AsAHeldButton) button = &element.AddComponent<engine::ui::Button>();
    if (c.opens == Opens::PoppingIn || c.opens == Opens::InAColourSeenElsewhere) image.color = {0.4f, 0.3f, 0.6f, 1};
    panel.SetActive(false);
    screen.Frame();
    store.Flush();  // a player's pace: the worker is done before the panel opens
    const engine::RasterCache& rasters = screen.Graphics().Rasters();
    const std::uint64_t before = rasters.DrawingThreadSvgCount();
    if (c.opens == Opens::WithAnotherPicture || c.opens == Opens::WithAnUnnamedPicture) image.sprite = other;
    if (button) button->interactable = false;  // drawn in the tint a held press gives
    if (c.opens == Opens::PoppingIn) panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    panel.SetActive(true);
    for (int i = 0; i < 3; ++i) screen.Frame();
    if (c.opens == Opens::PoppingIn) panel.GetTransform().SetLocalScale({1, 1, 1});
    screen.Frame();
    EXPECT_EQ(rasters.DrawingThreadSvgCount() - before, c.drawingThread);
  }
}

}  // namespace
