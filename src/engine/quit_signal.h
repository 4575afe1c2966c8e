// SIGINT and SIGTERM end the game the way closing its window does: at the end
// of the frame, with everything already saved (every change of the profile is
// written at once), and with the exit code 128 + the signal's number. A second
// signal of the same kind ends the game at once.
#pragma once

namespace engine::quit_signal {

// Installs the handlers, and keeps SDL from installing its own (which would
// make a signal look like a closed window). Call before SDL starts.
void Install();
// The signal that asked the game to quit, 0 while none did.
int Pending();
// Forgets a pending signal (tests).
void Clear();

}  // namespace engine::quit_signal
