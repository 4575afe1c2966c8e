// The persistent key-value store of integers: the player's switches (music,
// vibration), the daily-reward flags and the tutorial mark. Every change is
// written at once to the file "settings.json" in the data folder, through an
// atomic replace, so a crash never leaves a half-written store.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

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
  void DeleteKey(std::string_view key);

  // Loads from `path`: a missing file is an empty store; a damaged one is
  // reported as a warning, kept beside it as "<name>.damaged" and read as empty.
  void Load(const std::filesystem::path& path);
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Write();

  std::filesystem::path path_;
  std::map<std::string, int, std::less<>> values_;
};

// Parses the store's file text; false when it is not a JSON object of
// integers (the fuzz target and the loader share it).
bool ParseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out);

}  // namespace engine
