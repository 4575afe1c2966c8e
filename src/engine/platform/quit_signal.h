// SIGINT and SIGTERM end the game the way closing its window does: at the end
// of the frame, with everything already saved (every player action is written
// when it is made), and with the exit code 128 + the signal's number. Should a
// file operation still be under way `kGraceSeconds` after the signal (an open
// or a read that blocks: a network folder, a device), the game ends then, with
// the same code: every save is an atomic replace, so nothing is lost. A second
// signal of the same kind ends the game at once.
#pragma once

namespace engine::quit_signal {

// Seconds between a quit signal and the end of the game at the latest.
inline constexpr unsigned kGraceSeconds = 1;

// Installs the handlers, and keeps SDL from installing its own (which would
// make a signal look like a closed window). Call before SDL starts.
void Install();
// The signal that asked the game to quit, 0 while none did.
int Pending();
// Forgets a pending signal and its deadline (tests).
void Clear();

// Marks a file operation under way for as long as it lives (engine/files):
// a quit signal does not wait on it for more than `kGraceSeconds`.
class FileOperation {
 public:
  FileOperation();
  ~FileOperation();
  FileOperation(const FileOperation&) = delete;
  FileOperation& operator=(const FileOperation&) = delete;
};

}  // namespace engine::quit_signal
