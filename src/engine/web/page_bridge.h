// What the browser build tells its page (src/engine/web/index.html, pre.js)
// and what the page may ask of it. Each call does nothing on the desktop.
#pragma once

namespace engine::web {

// The persistent-data folder in the browser: the page mounts its IndexedDB
// store there and loads it before the game starts.
inline constexpr const char* kStorageFolder = "/persistent";

// Writes the persistent-data folder to the browser's storage; called after
// each change to a file there (on the desktop the file is on disk already).
// `written`, the file just written, is stored at once, in the same turn of
// the page's event loop and committed at once, so closing the page right
// after loses nothing; the whole folder follows when the page is hidden or
// closed. Without `written` (a file removed or renamed) the whole folder is
// written now.
void FlushStorage(const char* written = nullptr);

// False once the page found its storage failing (no IndexedDB, a refused
// open or a refused write); true on the desktop.
bool StorageKept();

// Asks the page to keep the phone's screen on (a screen wake lock) while
// `on`, for as long as the page is visible.
void KeepScreenOn(bool on);

// A vibration of `milliseconds` through the browser's navigator.vibrate,
// where it has one.
void Vibrate(int milliseconds);

// Whether a file's write to the browser's storage is still on its way
// (begun, not yet committed). False on the desktop.
bool StoreInFlight();

// Counts a frame shown and keeps its script time (milliseconds); tells the
// page when the first frame is drawn, so it takes its loading bar away.
void FrameShown(double scriptMilliseconds);
// Whether the first frame has been shown (always on the desktop).
bool FirstFrameShown();

// True when the browser draws WebGL only in software (no GPU, or one it
// will not use): the frame is then drawn by our own blitter and shown with
// ShowPixels, which costs the page far less than a software WebGL canvas.
// False on the desktop.
bool GpuDrawsInSoftware();

// The canvas's size in device pixels (width, height); 0 x 0 on the desktop.
void CanvasSize(int& width, int& height);

// Shows `width` x `height` pixels of `rgba` (the canvas's byte order, rows
// packed) on the page's canvas, sized to them, in one copy. The pixels stay
// where they are: the page keeps a view of them, made again only when the
// buffer, its size or the game's memory changes. `parts` holds `partCount`
// rectangles (x0, y0, x1, y1, four ints each) outside which the pixels are
// those shown last time: only they are copied, unless the canvas lost what
// it showed (a new size, a context given back). A negative `partCount`
// copies the whole frame.
void ShowPixels(const unsigned char* rgba, int width, int height, const int* parts = nullptr, int partCount = -1);

}  // namespace engine::web
