/*
 * Brings SDL up, opens the screen and tears everything down in a fixed order. Start must succeed
 * before a session exists, and OpenScreen must succeed before events are pumped or frames
 * presented, because those calls use the platform pointer unchecked. While the screen is open, a
 * forwarder registered with the platform passes its events to the input module.
 */
#include "engine/platform/platform_session.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/render/fonts.h"
#include "engine/render/platform.h"

namespace engine {

// Hands every platform event to the input module.
class PlatformSession::InputForwarder : public EventListener {
 public:
  void OnEvent(const SDL_Event& event) override { input::HandleEvent(event); }
};

PlatformSession::PlatformSession(bool headless) : headless_(headless) {}

std::unique_ptr<PlatformSession> PlatformSession::Start(bool headless, std::string* error) {
  if (headless) {
    // The hints must be set before SDL_Init, which picks the drivers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (headless ? 0 : SDL_INIT_VIDEO)) != 0) {
    if (error) *error = std::string("cannot start SDL: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  return std::unique_ptr<PlatformSession>(new PlatformSession(headless));
}

PlatformSession::~PlatformSession() {
  // The platform refers to the forwarder, so it is unregistered while both are alive; the screen
  // and fonts then go before SDL itself.
  if (platform_ && forwarder_) platform_->RemoveListener(*forwarder_);
  platform_.reset();
  Fonts::CloseAll();
  haptics::Close();
  SDL_Quit();
}

bool PlatformSession::OpenScreen(const std::optional<std::pair<int, int>>& size, std::string* error) {
  auto platform = std::make_unique<Platform>();
  if (!platform->Start({headless_, size})) {
    if (error) *error = std::string("cannot open the screen: ") + SDL_GetError();
    return false;
  }
  // Stored only once started, so after a failed first opening SaveScreenshot still finds no
  // platform and returns false.
  platform_ = std::move(platform);
  forwarder_ = std::make_unique<InputForwarder>();
  platform_->AddListener(*forwarder_);
  return true;
}

bool PlatformSession::PumpEvents() { return platform_->PumpEvents(); }

void PlatformSession::Present() { platform_->Present(); }

bool PlatformSession::SaveScreenshot(const std::filesystem::path& path) const {
  return platform_ && platform_->SaveScreenshot(path);
}

Graphics& PlatformSession::GetGraphics() const { return platform_->GetGraphics(); }

}  // namespace engine
