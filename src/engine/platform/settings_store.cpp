/*
 * Keeps the integer settings in a map and rewrites the whole JSON file on each change. Load
 * classifies what is on disk, and that state decides whether Write may replace it: freely, never,
 * or only after KeepDamaged has set the damaged content aside. Single-key changes stay in memory
 * when a write fails, while the grouped ones roll back. Each attempted save of a store with a path
 * is also reported to save_status.
 */
#include "engine/platform/settings_store.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/log.h"
#include "engine/platform/save_status.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<SettingsStore>& Slot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

SettingsStore& SettingsStore::Get() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<SettingsStore>();
    slot->Load(files::DataDir() / "settings.json");
  }
  return *slot;
}

// Destroys the store, so references obtained from an earlier Get are no longer valid.
void SettingsStore::Reset() { Slot().reset(); }

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // An unchanged value costs no write. Since Write puts out the whole map, a value left in memory
  // by a failed write goes out with the next one that succeeds.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), value);
  Write();
}

bool SettingsStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  // The copy serves both to detect that nothing changed and to roll back. If a key is listed
  // twice, its last value wins.
  const auto before = values_;
  for (const auto& [key, value] : values) values_.insert_or_assign(std::string(key), value);
  if (values_ == before) return true;
  if (Write()) return true;
  values_ = before;
  return false;
}

// Unlike DeleteKeys, a failed write does not bring the key back in memory.
void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Write();
}

bool SettingsStore::DeleteKeys(std::initializer_list<std::string_view> keys) {
  const auto before = values_;
  for (std::string_view key : keys)
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (values_ == before) return true;
  if (Write()) return true;
  values_ = before;
  return false;
}

bool ParseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out) {
  // With exceptions off, malformed text comes back as a discarded value, which the next line turns
  // into false.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  std::map<std::string, int, std::less<>> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // The test is on the JSON type: 1 passes, while 1.0, true and "1" make the whole text invalid.
    if (!it.value().is_number_integer()) return false;
    const auto v = it.value().get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    values.emplace(it.key(), static_cast<int>(v));
  }
  // Assigned only after every entry has passed, so a false result leaves `out` untouched.
  out = std::move(values);
  return true;
}

void SettingsStore::Load(const fs::path& path) {
  path_ = path;
  values_.clear();
  disk_ = Disk::Ours;
  damaged_.clear();
  haveDamagedText_ = false;
  saved_ = true;
  files::FileText read = files::ReadTextFile(path, kMaxFileBytes);
  switch (read.fault) {
    case files::ReadFault::NotFound:
      return;
    case files::ReadFault::CannotOpen:
    case files::ReadFault::ReadError:
      log::Warning("Settings file " + read.message + "; it is left as it is and the game starts with empty settings "
                   "that are not saved over it");
      // Nothing but another Load leaves this state, so until then every write is refused and
      // grouped changes are rolled back.
      disk_ = Disk::LeftAlone;
      saved_ = false;
      save_status::Report(save_status::Store::Settings, false);
      return;
    case files::ReadFault::None:
      if (ParseSettings(read.text, values_)) return;
      values_.clear();
      read.message = path.string() + ": not a JSON object of integers";
      // A separate flag, because an empty file is damaged too: its text has zero bytes, yet was
      // read and can be written to a copy.
      haveDamagedText_ = true;
      damaged_ = std::move(read.text);
      break;
    case files::ReadFault::NotRegularFile:
    case files::ReadFault::TooLarge:
      break;
  }
  // Set before the attempt: KeepDamaged changes it to Ours on success, and on failure it stays, so
  // that Write tries again.
  disk_ = Disk::DamagedHere;
  if (KeepDamaged()) {
    log::Warning("Settings file " + read.message + ": it is damaged; starting with empty settings, the old file is "
                 "kept as " + keptAs_);
    return;
  }
  log::Warning("Settings file " + read.message + ": it is damaged and cannot be kept aside (" + keptAs_ +
               "); starting with empty settings that are not saved over it until it can be kept");
  saved_ = false;
  save_status::Report(save_status::Store::Settings, false);
}

bool SettingsStore::KeepDamaged() {
  std::error_code ec;
  // Looks at the entry itself without following a link, so a dangling link still counts as
  // something to keep. If nothing is there any more, writing can destroy nothing.
  if (fs::symlink_status(path_, ec).type() == fs::file_type::not_found) {
    disk_ = Disk::Ours;
    return true;
  }
  const std::vector<std::uint8_t> bytes(damaged_.begin(), damaged_.end());
  // Without text, as for a folder or an oversized file, a null pointer leaves moving as the only
  // way to keep it.
  files::KeptAside kept = files::KeepAside(path_, haveDamagedText_ ? &bytes : nullptr);
  if (!kept.kept) {
    keptAs_ = kept.error;
    return false;
  }
  keptAs_ = kept.keptAs.filename().string();
  disk_ = Disk::Ours;
  damaged_.clear();
  return true;
}

bool SettingsStore::Write() {
  // Returns before the outcome is recorded, so an in-memory store never affects the reported save
  // status.
  if (path_.empty()) return true;  // an in-memory store (tests)
  bool written = false;
  if (disk_ == Disk::LeftAlone) {
    // Never over a file that could not be read: it may hold the player's settings.
  } else if (disk_ == Disk::DamagedHere && !KeepDamaged()) {
    // The damaged bytes are not kept yet; the next write tries again.
  } else {
    // Starts as an object so that an empty map is written as {} and not null, which ParseSettings
    // would reject.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";
    std::string error;
    written = files::WriteAtomic(path_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &error);
    if (!written) log::Error("Settings not saved: " + error);
  }
  // Refused writes arrive here as false too, and count as unsaved.
  saved_ = written;
  save_status::Report(save_status::Store::Settings, written);
  return written;
}

}  // namespace engine
