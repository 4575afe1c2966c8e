/*
 * Keeps integer settings in a sorted map and mirrors them to a JSON file. Get() builds the one
 * shared store on first use and loads it; lookups then touch only memory, while a real change
 * saves the whole map through Write(). Load() takes over a file entirely or not at all, with
 * ParseSettings() as the judge.
 */
#include "engine/settings_store.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <memory>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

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

// References handed out by an earlier Get() dangle after this, so fetch the store again.
void SettingsStore::Reset() { Slot().reset(); }

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // An unchanged value costs no disk write, but an absent key is stored even when the value is 0.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), value);
  Write();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Write();
}

bool ParseSettings(std::string_view text, std::map<std::string, int, std::less<>>& out) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  std::map<std::string, int, std::less<>> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Holds for 3 but not for 3.0 or true; one such entry rejects the whole file.
    if (!it.value().is_number_integer()) return false;
    const auto v = it.value().get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    values.emplace(it.key(), static_cast<int>(v));
  }
  // Reached only when each entry has passed, so a failed parse leaves `out` as it was.
  out = std::move(values);
  return true;
}

void SettingsStore::Load(const fs::path& path) {
  path_ = path;
  values_.clear();
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string error;
  auto text = files::ReadText(path, &error);
  if (text && ParseSettings(*text, values_)) return;
  values_.clear();
  log::Warning("Settings file " + path.string() + " is damaged (" + (text ? "not a JSON object of integers" : error) +
               "); starting with empty settings, the old file is kept as settings.json.damaged");
  fs::path damaged = fs::path(path).concat(".damaged");
  fs::rename(path, damaged, ec);
}

void SettingsStore::Write() {
  if (path_.empty()) return;  // an in-memory store (tests)
  // A default-made value would stay null when the map is empty, and ParseSettings() would refuse
  // the saved text on the next load.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  const std::string text = doc.dump(2) + "\n";
  std::string error;
  if (!files::WriteAtomic(path_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &error))
    log::Error("Settings not saved: " + error);
}

}  // namespace engine
