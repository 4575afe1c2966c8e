/*
 * Loads the profile from the save file and writes it back, and holds back any write while the file
 * at that place holds something not yet protected. Load classifies what it finds and sets disk_,
 * which CanSave consults before Save or SaveSoon encodes anything. Save reports its outcome at
 * once, while that of SaveSoon waits until Collect fetches it from the writer. Report keeps the
 * outcome in saved_ and in the process-wide Unsaved(), where the next Load of the same path finds
 * a profile newer than the file. Load and Save both wait for background writes first, so an older
 * write cannot land after a newer one.
 */
#include "data/save_protection.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "data/player_messages.h"
#include "data/save_layout.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/log.h"
#include "engine/platform/save_status.h"

namespace data {
namespace fs = std::filesystem;
namespace {

// What the player is told about the save, in plain words.
constexpr std::string_view kCannotSaveText =
    "Your progress cannot be saved: the storage is full or cannot be written. The game keeps trying.";
constexpr std::string_view kCannotOpenText =
    "Your saved progress cannot be opened, so it is left untouched. This game starts fresh and is not saved.";
constexpr std::string_view kDamagedText =
    "Your saved progress was damaged and could not be loaded. A copy is kept; the game starts fresh.";
constexpr std::string_view kFolderGoneText =
    "The game's data folder was removed, so your progress is no longer saved. Restart the game.";
constexpr std::string_view kDamagedNotKeptText =
    "Your saved progress is damaged and cannot be set aside, so this game is not saved over it.";

// The profile of a run whose latest save failed, carried across scene loads.
struct UnsavedProfile {
  std::string path;
  // Empty when no profile waits to be carried on.
  std::optional<PlayInfo> profile;
  // Played beside a file that could not be read or was damaged: that file,
  // once it reads as a profile, holds the player's real progress and wins.
  bool besideUnread = false;
};
// One instance for the whole process, shared by all SaveProtection objects, so a failure recorded
// through one can be picked up by Load on another.
UnsavedProfile& Unsaved() {
  static UnsavedProfile unsaved;
  return unsaved;
}

}  // namespace

bool SaveProtection::Load(const std::string& path, PlayInfo& profile, int listBound, const Clamp& clamp,
                          const Write& write) {
  // A save still being written lands (or fails, and its profile is carried
  // on) before the file is read, whoever asked for it.
  Collect(profile, true);
  engine::BackgroundWriter::FinishAll();
  // Reset only after Collect, because a failure reported there still reads the disk_ of the
  // previous load.
  disk_ = Disk::Ours;
  damaged_.clear();
  haveDamagedBytes_ = false;
  // A save of this run failed: the profile in memory was newer than the file,
  // and a scene load must not take the player back to the file. The file is
  // still examined, so that what it holds is protected as usual.
  UnsavedProfile& unsaved = Unsaved();
  std::optional<PlayInfo> carried;
  const bool carriedBesideUnread = unsaved.besideUnread;
  // Only a profile meant for this same path is taken. Moving out of the optional leaves it
  // engaged, so the reset below is what empties it.
  if (unsaved.profile && unsaved.path == path) carried = std::move(unsaved.profile);
  unsaved.profile.reset();
  // While this is set, Report leaves Unsaved() alone and the writes below are skipped, so the
  // profile that stands in for a moment cannot displace the carried one.
  carrying_ = carried.has_value();
  engine::files::FileBytes read = engine::files::ReadFile(path, save_layout::kMaxFileBytes);
  switch (read.fault) {
    case engine::files::ReadFault::NotFound:
      profile = PlayInfo::Fresh();
      // With a profile carried, the write at the end of Load creates the file instead.
      if (!carrying_) write();
      break;
    case engine::files::ReadFault::CannotOpen:
    case engine::files::ReadFault::ReadError:
      LeaveAlone(path, read.message, profile);
      break;
    // In these two cases there are no bytes to hand on, so KeepAside gets only the path.
    case engine::files::ReadFault::NotRegularFile:
    case engine::files::ReadFault::TooLarge:
      SetDamagedAside(path, read.message, nullptr, profile, write);
      break;
    case engine::files::ReadFault::None: {
      std::string error;
      std::optional<PlayInfo> loaded = DecodeProfile(read.bytes, &error, listBound);
      if (!loaded) {
        SetDamagedAside(path, path + ": " + error, &read.bytes, profile, write);
        break;
      }
      profile = std::move(*loaded);
      if (const std::string what = clamp(profile); !what.empty()) {
        engine::files::KeptAside kept = engine::files::KeepAside(path, &read.bytes);
        engine::log::Warning("Save file " + path + ": " + what + " out of range, clamped; the file as it was is " +
                             (kept.kept ? "kept as " + kept.keptAs.filename().string()
                                        : "not kept (" + kept.error + ")"));
        if (!carrying_) write();
      }
      // This comes before the version check: with carrying_ cleared a changed version is written
      // at once, and with carried empty Load ends on the file's profile.
      if (carried && carriedBesideUnread) {
        engine::log::Info("Save file " + path + " can be read again; its profile replaces the unsaved one of this run");
        carried.reset();
        carrying_ = false;
      }
      const std::string& running = engine::files::AppVersion();
      // A profile that holds no version also compares unequal, so it is stamped and written too.
      if (profile.MyData.version != running) {
        profile.MyData.version = running;
        if (!carrying_) write();
      }
      break;
    }
  }

  if (!carried) return false;
  engine::log::Info("Save file " + path + ": carrying on with this run's profile, which is not saved yet");
  // Cleared before the write so that Report records its outcome again: if the write fails, the
  // profile goes back into Unsaved() for the next load.
  carrying_ = false;
  profile = std::move(*carried);
  write();
  return true;
}

// disk_ is set before Report, which derives besideUnread from it. LeftAlone lasts until the next
// Load, and CanSave refuses every save until then.
void SaveProtection::LeaveAlone(const std::string& path, const std::string& reason, PlayInfo& profile) {
  engine::log::Warning("Save file " + reason + "; it is left as it is and this game is played on a fresh profile "
                       "that is not saved over it");
  disk_ = Disk::LeftAlone;
  profile = PlayInfo::Fresh();
  Report(path, profile, false);
  PlayerMessages::TellOnce(std::string(kCannotOpenText));
}

// `bytes` is null when the content was not read. Otherwise it is moved out of the caller's buffer
// into damaged_, where KeepDamaged finds it again if this first try fails.
void SaveProtection::SetDamagedAside(const std::string& path, const std::string& reason,
                                     std::vector<std::uint8_t>* bytes, PlayInfo& profile, const Write& write) {
  disk_ = Disk::DamagedHere;
  haveDamagedBytes_ = bytes != nullptr;
  if (bytes) damaged_ = std::move(*bytes);
  engine::files::KeptAside kept = engine::files::KeepAside(path, haveDamagedBytes_ ? &damaged_ : nullptr);
  profile = PlayInfo::Fresh();
  if (kept.kept) {
    engine::log::Warning("Save file " + reason + ": it is damaged; it is kept as " + kept.keptAs.filename().string() +
                         " and a fresh profile replaces it");
    // Turned to Ours before the write, since CanSave would otherwise try to set the file aside a
    // second time.
    disk_ = Disk::Ours;
    damaged_.clear();
    if (!carrying_) write();
    PlayerMessages::TellOnce(std::string(kDamagedText));
  } else {
    engine::log::Warning("Save file " + reason + ": it is damaged and cannot be kept aside (" + kept.error +
                         "); a fresh profile is played in memory and nothing is saved over the damaged file "
                         "until it can be kept");
    Report(path, profile, false);
    PlayerMessages::TellOnce(std::string(kDamagedNotKeptText));
  }
  engine::log::Error("cash");
}

bool SaveProtection::KeepDamaged(const std::string& path) {
  // symlink_status does not follow a link, so a link whose target is missing still counts as
  // something to keep. An error other than a missing file also goes on to KeepAside.
  std::error_code ec;
  // Whatever was damaged has gone meanwhile: nothing is left to protect.
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    disk_ = Disk::Ours;
    return true;
  }
  engine::files::KeptAside kept = engine::files::KeepAside(path, haveDamagedBytes_ ? &damaged_ : nullptr);
  if (!kept.kept) return false;
  engine::log::Info("Save file " + path + ": the damaged file is now kept as " + kept.keptAs.filename().string());
  disk_ = Disk::Ours;
  damaged_.clear();
  return true;
}

// Asking can have an effect: in the DamagedHere state this call may set the content aside and turn
// disk_ to Ours.
bool SaveProtection::CanSave(const std::string& path) {
  return disk_ == Disk::Ours || (disk_ == Disk::DamagedHere && KeepDamaged(path));
}

bool SaveProtection::Save(const std::string& path, const PlayInfo& profile) {
  return Save(engine::files::ReplacedFile(path), profile);
}

bool SaveProtection::Save(const engine::files::ReplacedFile& file, const PlayInfo& profile) {
  // One under way lands first: this newer one is written over it.
  Collect(profile, true);
  engine::BackgroundWriter::FinishAll();
  const std::string& path = file.Path().native();
  if (!CanSave(path)) {
    Report(path, profile, false);
    return false;
  }
  EncodeProfile(profile, encoded_);
  std::string error;
  if (!engine::files::WriteAtomic(file, encoded_, &error)) {
    engine::log::Error("Your are wrong bro " + error);
    Report(path, profile, false);
    PlayerMessages::TellOnce(std::string(engine::files::DataDirIntact() ? kCannotSaveText : kFolderGoneText));
    return false;
  }
  Report(path, profile, true);
  return true;
}

// True means only that the encoded profile was handed to the writer; saved_ keeps its earlier
// value until Collect reads the outcome.
bool SaveProtection::SaveSoon(const engine::files::ReplacedFile& file, const PlayInfo& profile) {
  const std::string& path = file.Path().native();
  if (!CanSave(path)) {
    // The outcome of the save before is taken first, so that the refusal reported next has the
    // last word in saved_.
    Collect(profile, true);
    Report(path, profile, false);
    return false;
  }
  EncodeProfile(profile, encoded_);
  if (writerPath_ != path) writerPath_ = path;
  if (!writer_) writer_ = std::make_unique<engine::BackgroundWriter>();
  writer_->Write(file, encoded_);
  return true;
}

// The outcome comes without a profile, so the caller's current one is reported with it. After a
// failure it is this one, perhaps newer than the one written, that is carried on.
void SaveProtection::Collect(const PlayInfo& profile, bool wait) {
  if (!writer_) return;
  if (wait) writer_->Finish();
  engine::BackgroundWriter::Outcome outcome = writer_->TakeOutcome();
  // Nothing finished since the last call, so saved_ and the unsaved profile stay as they are.
  if (!outcome.finished) return;
  if (outcome.ok) {
    Report(writerPath_, profile, true);
    return;
  }
  engine::log::Error("Your are wrong bro " + outcome.error);
  Report(writerPath_, profile, false);
  PlayerMessages::TellOnce(std::string(engine::files::DataDirIntact() ? kCannotSaveText : kFolderGoneText));
}

void SaveProtection::Report(const std::string& path, const PlayInfo& profile, bool saved) {
  saved_ = saved;
  engine::save_status::Report(engine::save_status::Store::Profile, saved);
  if (carrying_) return;  // the carried profile replaces this one in a moment
  UnsavedProfile& unsaved = Unsaved();
  if (saved) {
    if (unsaved.profile) unsaved.profile.reset();
    return;
  }
  unsaved.path = path;
  unsaved.profile = profile;
  // After a failed write to our own file this is false, and the next Load prefers this profile.
  // After a refused save it is true, and a file that reads again wins.
  unsaved.besideUnread = disk_ != Disk::Ours;
}

}  // namespace data
