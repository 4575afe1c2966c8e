// What the browser build tells its page (src/engine/web/index.html, pre.js)
// and what the page may ask of it. Each call does nothing on the desktop.
#pragma once

namespace engine::web {

// The persistent-data folder in the browser: the page mounts its IndexedDB
// store there and loads it before the game starts.
inline constexpr const char* kStorageFolder = "/persistent";

// Writes the persistent-data folder to the browser's storage; called after
// each change to a file there (on the desktop the file is on disk already).
void FlushStorage();

// Counts a frame shown and keeps its script time (milliseconds); tells the
// page when the first frame is drawn, so it takes its loading bar away.
void FrameShown(double scriptMilliseconds);

}  // namespace engine::web
