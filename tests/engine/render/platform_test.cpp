// The headless platform: offscreen size, events handed to listeners with the
// focus noted, screenshots of what was drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/platform.h"
#include "engine/render/screen.h"
#include "support/temp_data_dir.h"

namespace {

// Keeps only the event types, in arrival order, so comparing two recorders checks both the order
// and the number of deliveries.
class Recorder : public engine::EventListener {
 public:
  void OnEvent(const SDL_Event& event) override { types.push_back(event.type); }
  std::vector<Uint32> types;
};

class HeadlessPlatform : public ::testing::Test {
 protected:
  // Starts SDL's event queue for SDL_PushEvent. SDL counts subsystem starts, so this one is paired
  // with the quit in TearDown.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Starting a platform changes the screen size for the whole process (200 x 300 in the first
    // test), so it is put back for the tests that follow.
    engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
  }
};

TEST_F(HeadlessPlatform, DrawsOffscreenAtTheAskedSizeAndWritesScreenshots) {
  engine::Platform platform;
  ASSERT_TRUE(platform.Start({true, std::pair{200, 300}}));
  EXPECT_EQ(engine::Platform::Current(), &platform);
  EXPECT_TRUE(platform.Headless());
  EXPECT_EQ(platform.Window(), nullptr);
  EXPECT_TRUE(platform.GetGraphics().IsSoftware());
  EXPECT_EQ(engine::screen::Width(), 200);
  EXPECT_EQ(engine::screen::Height(), 300);

  platform.GetGraphics().BeginFrame({0, 0.5f, 1, 1});
  const testing_support::TempDir folder("ko_platform_");
  const auto file = folder / "shot.png";
  ASSERT_TRUE(platform.SaveScreenshot(file));
  SDL_Surface* image = IMG_Load(file.string().c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 200);
  EXPECT_EQ(image->h, 300);
  // A loaded image's pixel layout depends on its file; converting gives four bytes per pixel in a
  // known channel order.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
  // The pitch is in bytes, so a quarter of it is the pixels per row: with a pitch of 800, 150 *
  // 200 + 100 = 30100, the middle of the picture.
  const std::uint32_t p = static_cast<const std::uint32_t*>(argb->pixels)[150 * argb->pitch / 4 + 100];
  // The mask drops alpha; green 0.5 * 255 = 127.5 is expected to round up to 0x80.
  EXPECT_EQ(p & 0xffffff, 0x0080ffu);  // the clear colour
  SDL_FreeSurface(argb);
  SDL_FreeSurface(image);
  std::filesystem::remove(file);
}

TEST_F(HeadlessPlatform, HandsEveryEventToListenersAndNotesFocusAndQuit) {
  engine::Platform platform;
  ASSERT_TRUE(platform.Start({true, std::nullopt}));
  EXPECT_EQ(engine::screen::Width(), 720);
  Recorder first, second;
  platform.AddListener(first);
  platform.AddListener(second);
  // Were it added twice, `first` would record four types below instead of two.
  platform.AddListener(first);  // once only

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_PushEvent(&key);
  EXPECT_TRUE(platform.PumpEvents());
  EXPECT_FALSE(platform.HasFocus());
  EXPECT_EQ(first.types, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_KEYDOWN}));
  EXPECT_EQ(second.types, first.types);

  platform.RemoveListener(second);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Quit makes the pump return false, yet the focus event queued before it is still noted and both
  // reach `first`: 2 + 2 = 4.
  EXPECT_FALSE(platform.PumpEvents());
  EXPECT_TRUE(platform.HasFocus());
  EXPECT_EQ(first.types.size(), 4u);
  EXPECT_EQ(second.types.size(), 2u);
}

TEST_F(HeadlessPlatform, AScreenshotToAMissingFolderIsAnErrorNotACrash) {
  engine::Platform platform;
  ASSERT_TRUE(platform.Start({true, std::pair{32, 32}}));
  EXPECT_FALSE(platform.SaveScreenshot("/nonexistent-folder-for-ko-tests/shot.png"));
}

}  // namespace
