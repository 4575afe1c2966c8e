// What stands between the player's profile and the save file on disk, so that
// nothing the player saved is ever lost:
// - a damaged file (it fails to parse, is above the size bound, or a folder or
//   FIFO stands in its place) is kept aside under a name of its own
//   ("<name>.damaged.<n>", the newest ten kept) before anything is written
//   there; while it cannot be kept, nothing is written over it;
// - a file that cannot be opened or read is left alone: the run plays a fresh
//   profile in memory and never saves over it;
// - when a save of this run failed, the profile of the run, newer than the
//   file, is carried across scene loads instead of the file's older one.
//
// The progress rules stay with the data manager (data/game_manager_data.h),
// which owns one of these and asks it for every read and write of the file.
// Main thread only (a background save's write is the writer's thread's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/play_info.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/files.h"

namespace data {

class SaveProtection {
 public:
  // Brings a profile just read from the file into the ranges the rules allow;
  // names what was out of range ("" when nothing was).
  using Clamp = std::function<std::string(PlayInfo&)>;
  // Writes the profile being read (the data manager's save).
  using Write = std::function<void()>;

  // Reads the save file at `path` into `profile`. Only a missing file is a
  // first start: the fresh profile is written at once. A profile out of range
  // is clamped and written, the file as it was kept aside; a changed
  // application version is stored and written. Messages about the save reach
  // the player once per run. Returns true when `profile` is this run's unsaved
  // profile, carried on (and written) instead of the file's.
  bool Load(const std::string& path, PlayInfo& profile, int listBound, const Clamp& clamp, const Write& write);

  // Saves `profile` through an atomic replace of the file at `path`. On
  // failure logs "Your are wrong bro " and the reason and tells the player
  // once that progress cannot be saved; every later save tries again. Refused
  // (and reported as not saved) while the file holds bytes that could not be
  // read or kept. True when the profile reached the disk.
  bool Save(const std::string& path, const PlayInfo& profile);
  // The same through the file's names made once: a save that succeeds
  // allocates nothing.
  bool Save(const engine::files::ReplacedFile& file, const PlayInfo& profile);
  // Saves as Save does, but the file is written by a thread of its own, so
  // the frame that asks never waits for the disk (a coin picked up in play).
  // False when the save is refused at once; its outcome is reported (and a
  // failure told) when Collect learns it. A later Save waits for it first.
  bool SaveSoon(const engine::files::ReplacedFile& file, const PlayInfo& profile);
  // Reports the outcome of the background saves finished since the last
  // call, `profile` being the one in memory now; `wait`: waits for the one
  // under way first.
  void Collect(const PlayInfo& profile, bool wait);

  // True when a save may go to the file now: it is the profile's own, or the
  // damaged content at its place is kept aside at this try.
  bool CanSave(const std::string& path);
  // True while the file on disk is the profile's own, or nothing.
  bool Ours() const { return disk_ == Disk::Ours; }
  // True when the latest save reached the disk.
  bool Saved() const { return saved_; }

 private:
  // What the file on disk holds that a save must not destroy.
  enum class Disk {
    Ours,         // the profile's own file, or nothing: saves replace it
    LeftAlone,    // a file that could not be opened or read: never saved over
    DamagedHere,  // damaged content not yet kept aside: kept before a save
  };

  void LeaveAlone(const std::string& path, const std::string& reason, PlayInfo& profile);
  void SetDamagedAside(const std::string& path, const std::string& reason, std::vector<std::uint8_t>* bytes,
                       PlayInfo& profile, const Write& write);
  // Tries again to keep the damaged content aside; true when nothing damaged
  // is left at the save file's place.
  bool KeepDamaged(const std::string& path);
  void Report(const std::string& path, const PlayInfo& profile, bool saved);

  std::vector<std::uint8_t> encoded_;  // reused by every save
  Disk disk_ = Disk::Ours;
  std::vector<std::uint8_t> damaged_;  // the damaged bytes, when they could be read
  bool haveDamagedBytes_ = false;
  bool saved_ = true;
  std::unique_ptr<engine::BackgroundWriter> writer_;  // made with the first background save
  std::string writerPath_;  // the file the writer's saves go to
  bool carrying_ = false;  // Load is about to carry on with a profile not yet saved
};

}  // namespace data
