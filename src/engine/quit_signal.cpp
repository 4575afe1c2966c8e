#include "engine/quit_signal.h"

#include <SDL.h>
#include <signal.h>

namespace engine::quit_signal {
namespace {

volatile sig_atomic_t pending = 0;

void Note(int signal) { pending = signal; }

}  // namespace

void Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Back to the default after the first: a second signal ends the game at
  // once. Interrupted file calls resume, so no save fails half-way.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int Pending() { return pending; }

void Clear() { pending = 0; }

}  // namespace engine::quit_signal
