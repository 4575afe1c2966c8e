// Whether the player's progress reaches the disk. Each store of the player's
// data reports the outcome of every save it attempts; progress counts as saved
// while the latest save of every store held. The game reports it as "saved" in
// its summary line.
#pragma once

namespace engine::save_status {

enum class Store { Profile, Settings };

// Records the outcome of the latest save of `store`; false also for a save
// that was refused because writing would destroy bytes that are not kept.
void Report(Store store, bool saved);
// True while the latest save of every store held (true before any save) and
// the storage keeps what is written (StorageKept).
bool AllSaved();
// False in the browser once its page found the storage missing, refusing to
// open or refusing a write: saves then live only as long as the page. Always
// true on the desktop, where a save is on disk when it is written.
bool StorageKept();
// Forgets every outcome (tests).
void Reset();

}  // namespace engine::save_status
