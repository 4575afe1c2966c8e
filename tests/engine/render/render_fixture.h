// A software screen for render tests: an ARGB surface, a software renderer
// and a World that draws into it, with SVG fixtures written into a temporary
// asset root. Sprite ids are unique per fixture file name, so tests that
// write different pictures must use different names.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace render_test {

struct Rgb {
  int r, g, b;
};

// A picture of `w` x `h` SVG units filled with one colour.
inline std::string SolidSvg(int w, int h, const char* color) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + color + "\"/></svg>";
}

// The same square drawn as a path: it looks the same, but it is rasterised
// as any picture is (a plain rectangle is filled without a raster).
inline std::string PathSquareSvg(int w, int h, const char* color) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><path d=\"M0 0H" + std::to_string(w) + "V" + std::to_string(h) + "H0Z\" fill=\"" +
         color + "\"/></svg>";
}

class Screen {
 public:
  // `direct`: our own blitter draws into the surface (as the game does
  // headless); false: SDL's software renderer draws it from textures.
  Screen(int width, int height, bool direct = true) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    graphics_ = direct ? std::make_unique<engine::Graphics>(renderer_, surface_)
                       : std::make_unique<engine::Graphics>(renderer_, width, height);
    world_ = std::make_unique<engine::World>();
    system_ = &world_->AddSystem<engine::RenderSystem>(*graphics_);
  }
  ~Screen() {
    world_.reset();
    graphics_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
  }

  engine::World& World() { return *world_; }
  engine::Graphics& Graphics() { return *graphics_; }
  engine::RenderSystem& System() { return *system_; }

  // A camera tagged "MainCamera" of half-height `size` at (x, y).
  engine::Camera& AddCamera(float size, float x = 0, float y = 0, engine::Color background = engine::Color::Black()) {
    auto& object = world_->CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetLocalPosition({x, y, -10});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(size);
    camera.SetBackgroundColor(background);
    return camera;
  }

  engine::SpriteRenderer& AddSprite(const engine::Sprite* sprite, engine::Vec3 at, int order = 0,
                                    engine::Transform* parent = nullptr) {
    auto& object = world_->CreateObject("sprite", parent);
    object.GetTransform().SetLocalPosition(at);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite);
    renderer.sortingOrder = order;
    return renderer;
  }

  void Frame() { world_->RunFrame(1.0f / 60); }

  Rgb Pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Graphics> graphics_;
  std::unique_ptr<engine::World> world_;
  engine::RenderSystem* system_ = nullptr;
};

// A temporary asset root (searched first) holding art/<id>.svg files.
class AssetFolder {
 public:
  AssetFolder() : folder_("ko_render_"), root_(folder_.Path()) {
    std::filesystem::create_directories(root_ / "art");
    saved_ = engine::files::AssetRoots();
    std::vector<std::filesystem::path> roots{root_};
    roots.insert(roots.end(), saved_.begin(), saved_.end());
    engine::files::SetAssetRoots(roots);
  }
  ~AssetFolder() {
    engine::files::SetAssetRoots(saved_);
  }
  // Writes art/<id>.svg and returns its sprite.
  const engine::Sprite* Add(const std::string& id, const std::string& svg) {
    const auto path = root_ / "art" / (id + ".svg");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << svg;
    return engine::Sprite::Get(id);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  testing_support::TempDir folder_;
  std::filesystem::path root_;
  std::vector<std::filesystem::path> saved_;
};

}  // namespace render_test
