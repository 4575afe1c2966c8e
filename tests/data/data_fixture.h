// A temporary data folder (save file and settings store) per test, a pinned
// local clock and a log capture, so every test starts from a first start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/save_reader.h"
#include "engine/files.h"
#include "engine/local_clock.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace data_test {

namespace fs = std::filesystem;

inline fs::path NewTempDir(const char* what) {
  static std::atomic<int> counter{0};
  fs::path dir = fs::temp_directory_path() /
                 ("ko_data_" + std::string(what) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  auto bytes = engine::files::ReadAll(path);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

inline void PutBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(engine::files::WriteAtomic(path, bytes));
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempDir("dir");
    engine::files::SetDataDir(dir_);
    engine::SettingsStore::Reset();
    engine::local_clock::Pin(engine::local_clock::Moment{2026, 3, 14, 12, 0, 0});
  }
  void TearDown() override {
    engine::local_clock::Pin(std::nullopt);
    engine::SettingsStore::Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path SavePath() const { return dir_ / "kzyumy0u"; }
  fs::path DamagedPath() const { return dir_ / "kzyumy0u.damaged"; }
  // The profile now on disk; fails the test when the file does not read back.
  data::PlayInfo OnDisk() const {
    std::string error;
    auto profile = data::DecodeProfile(FileBytes(SavePath()), &error);
    EXPECT_TRUE(profile.has_value()) << error;
    return profile.value_or(data::PlayInfo{});
  }

  fs::path dir_;
  engine::log::Capture log_;
};

}  // namespace data_test
