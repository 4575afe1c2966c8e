// What a scene may show later is made ahead with its first frame, on the
// disk store's worker: a parked object's picture, a particle burst's sprites
// and their white flash. Shown later, each is read from the store, never
// rasterised on the drawing thread; a picture asked ahead that is needed
// before the worker got to it is waited for, not made twice.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/raster_cache.h"
#include "engine/render/raster_store.h"
#include "engine/render/render_fixture.h"
#include "engine/scene/game_object.h"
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

}  // namespace
