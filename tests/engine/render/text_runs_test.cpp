// Text runs of the direct software path: a run made into an entry left
// over from an evicted text shows exactly the pixels a fresh one does, and
// once spare entries of about that size exist, a new text allocates nothing
// in the drawing code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "support/alloc_counter.h"

namespace {

constexpr int kW = 160, kH = 64;

// A direct-drawing Graphics on its own surface.
class Screen {
 public:
  Screen() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    graphics_ = std::make_unique<engine::Graphics>(renderer_, surface_);
  }
  ~Screen() {
    graphics_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
  }
  // One frame showing `text` (or nothing), its pixels.
  std::vector<std::uint32_t> Frame(const std::string& text, TTF_Font* font) {
    graphics_->BeginFrame(engine::Color::Black());
    if (!text.empty()) graphics_->DrawText(graphics_->Text(font, text), 4, 4, engine::Color::White());
    graphics_->EndFrame();
    const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
    return {p, p + static_cast<std::size_t>(kW) * kH};
  }
  engine::Graphics& Get() { return *graphics_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Graphics> graphics_;
};

TEST(TextRuns, ARunMadeIntoASpareEntryDrawsAsAFreshOne) {
  TTF_Font* font = engine::Fonts::Get(40, engine::FontStyle::Bold);
  ASSERT_NE(font, nullptr);
  // Each old text goes unused until it is evicted, then the next is made
  // into its entry: narrower, wider, more digits, the same width.
  const std::vector<std::string> texts = {"8", "9", "10", "1", "777", "42", "Level", "0"};
  Screen reused;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const std::vector<std::uint32_t> drawn = reused.Frame(texts[i], font);
    Screen fresh;
    EXPECT_EQ(drawn, fresh.Frame(texts[i], font));
    for (int f = 0; f < 700; ++f) reused.Frame("", font);  // the text is evicted
  }
}

TEST(TextRuns, ANewTextOfAboutTheSizeOfAnEvictedOneAllocatesNothingHere) {
  TTF_Font* font = engine::Fonts::Get(40, engine::FontStyle::Bold);
  ASSERT_NE(font, nullptr);
  Screen screen;
  screen.Frame("12", font);
  for (int f = 0; f < 700; ++f) screen.Frame("", font);
  // The run's pixels are made by the font library (its own allocations);
  // the entry, its text, its raster and its map node are reused.
  testing_support::AllocationScope made;
  screen.Get().Text(font, "13");
  EXPECT_EQ(made.Count(), 0u);
}

}  // namespace
