// The folders the game reads and writes, and whole-file reads and atomic
// writes. The persistent-data folder holds the save file and the settings
// store; assets are looked up in the asset roots in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::files {

// The persistent-data folder. Defaults to SDL's per-user preference folder;
// `SetDataDir` (the --data-dir option, tests) overrides it. Created on demand.
std::filesystem::path DataDir();
void SetDataDir(const std::filesystem::path& dir);

// The application's version text, from the build ("0.1.0").
const std::string& AppVersion();

// Folders searched for assets, first match wins. By default the folder
// "assets" beside the executable (built assets), an installed game's
// share/knockout/assets, and in a build tree its built assets and the source
// tree's assets.
void SetAssetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& AssetRoots();
// Full path of an asset given by its path relative to an asset root
// ("catalogue/items.json"); nullopt when no root has it.
std::optional<std::filesystem::path> FindAsset(const std::filesystem::path& relative);

// Reads a whole file; nullopt (and `error` filled) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error = nullptr);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the
// old or the new file: writes "<name>.tmp" in the same folder, flushes it to
// disk, renames it over `path` and flushes the folder. False (and `error`
// filled with the reason) when any step fails; the old file is then untouched.
bool WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace engine::files
