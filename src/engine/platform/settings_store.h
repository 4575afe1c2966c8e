// The persistent key-value store of integers: the player's switches (music,
// vibration), the daily-reward flags and the tutorial mark. Every change is
// written at once to the file "settings.json" in the data folder, through an
// atomic replace, so a crash never leaves a half-written store, and a file the
// store cannot read is never replaced before its bytes are kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class SettingsStore {
 public:
  // The store of the current data folder, loaded on first use.
  static SettingsStore& Get();
  // Forgets the loaded store so that the next Get() reads the data folder
  // again (after the data folder changed; tests).
  static void Reset();

  bool HasKey(std::string_view key) const;
  // The stored value, or `fallback` when the key is absent.
  int GetInt(std::string_view key, int fallback = 0) const;
  // Stores the value and writes the file; a failed write is logged as an
  // error and the value stays in memory.
  void SetInt(std::string_view key, int value);
  // Stores all the values in one write of the file, so that either all or
  // none of them are on disk. When the write fails the values are restored as
  // they were, in memory too, and the answer is false.
  bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
  void DeleteKey(std::string_view key);
  // Removes all the keys in one write, as SetInts stores values: when the
  // write fails they stay, in memory too, and the answer is false.
  bool DeleteKeys(std::initializer_list<std::string_view> keys);

  // Loads from `path`. Only a missing file is an empty store to start with.
  // A file that cannot be opened or read is left as it is: the store starts
  // empty in memory and is never written over it. A damaged one (not a JSON
  // object of integers, above the size bound, or a folder or FIFO in its
  // place) is reported as a warning, kept aside as "<name>.damaged.<n>" (the
  // newest ten kept) and read as empty; if it cannot be kept, nothing is
  // written over it until a later write manages to keep it.
  void Load(const std::filesystem::path& path);
  const std::filesystem::path& Path() const { return path_; }
  // True when the latest write reached the disk (or none was needed).
  bool Saved() const { return saved_; }

  // A settings file larger than this is damaged without being read.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

 private:
  // What the file on disk holds that a write must not destroy.
  enum class Disk { Ours, LeftAlone, DamagedHere };

  // Writes the values; false (logged, reported) when they did not reach the disk.
  bool Write();
  // Tries to keep the damaged content aside; true when nothing damaged is left.
  bool KeepDamaged();

  std::filesystem::path path_;
  std::map<std::string, int, std::less<>> values_;
  Disk disk_ = Disk::Ours;
  std::string damaged_;  // the damaged text, when it could be read
  bool haveDamagedText_ = false;
  std::string keptAs_;  // the kept copy's name, or why it could not be kept
  bool saved_ = true;
};

// Parses the store's file text; false when it is not a JSON object of
// integers (the fuzz target and the loader share it).
bool ParseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out);

}  // namespace engine
