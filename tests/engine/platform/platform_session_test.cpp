// The platform session of the game binary: SDL up while it lives, events of
// the open screen reach the input module, and everything is shut down when it
// goes, however the run ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/platform_session.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "support/temp_data_dir.h"

namespace {

TEST(PlatformSession, StartsSdlFeedsInputAndShutsEverythingDownWhenItGoes) {
  std::string error;
  {
    auto session = engine::PlatformSession::Start(true, &error);
    ASSERT_NE(session, nullptr) << error;
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    ASSERT_TRUE(session->OpenScreen(std::pair{120, 200}, &error)) << error;
    EXPECT_EQ(session->GetGraphics().Width(), 120);
    EXPECT_EQ(engine::screen::Height(), 200);

    engine::input::Reset();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    EXPECT_TRUE(session->PumpEvents());
    engine::input::BeginFrame(1);
    EXPECT_TRUE(engine::input::KeyDown(engine::input::Key::D));  // through the session's forwarder

    const testing_support::TempDir folder("ko_platform_session_");
    const auto shot = folder / "shot.png";
    session->Present();
    EXPECT_TRUE(session->SaveScreenshot(shot));
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
  }
  EXPECT_EQ(SDL_WasInit(0), 0u);  // nothing of SDL is left running
  engine::input::Reset();
  engine::screen::SetSize(engine::screen::kReferenceWidth, engine::screen::kReferenceHeight);
}

}  // namespace
