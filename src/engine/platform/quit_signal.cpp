#include "engine/platform/quit_signal.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace engine::quit_signal {
namespace {

volatile sig_atomic_t pending = 0;
// File operations under way on any thread, and how many ever began.
std::atomic<int> operations{0};
std::atomic<unsigned> begun{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "read in a signal handler");
volatile sig_atomic_t begunAtCheck = 0;

// Once a second after the signal: a file operation under way while none
// began since the last look has blocked for that long, and the game ends
// here, with the code it would have ended with. Otherwise the frame is on its
// way to its end and the game ends there.
void Overdue(int) {
  const unsigned now = begun.load();
  if (operations.load() > 0 && now == static_cast<unsigned>(begunAtCheck))
    ::_exit(128 + (pending ? pending : SIGTERM));
  begunAtCheck = static_cast<sig_atomic_t>(now);
  ::alarm(kGraceSeconds);
}

void Note(int signal) {
  pending = signal;
  begunAtCheck = static_cast<sig_atomic_t>(begun.load());
  ::alarm(kGraceSeconds);
}

}  // namespace

void Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Back to the default after the first: a second signal ends the game at
  // once. No SA_RESTART: a call blocked when the signal comes returns
  // (EINTR) instead of being resumed and waiting on.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction overdue {};
  overdue.sa_handler = Overdue;
  sigemptyset(&overdue.sa_mask);
  sigaction(SIGALRM, &overdue, nullptr);
}

int Pending() { return pending; }

void Clear() {
  ::alarm(0);
  pending = 0;
}

FileOperation::FileOperation() {
  begun.fetch_add(1);
  operations.fetch_add(1);
}

FileOperation::~FileOperation() { operations.fetch_sub(1); }

}  // namespace engine::quit_signal
