// A temporary data folder (save file and settings store) per test, a pinned
// local clock and a log capture, so every test starts from a first start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/player_messages.h"
#include "data/save_reader.h"
#include "engine/platform/files.h"
#include "engine/platform/keep_aside.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"
#include "support/temp_data_dir.h"

namespace data_test {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  auto bytes = engine::files::ReadAll(path);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

inline void PutBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(engine::files::WriteAtomic(path, bytes));
}

// Stands in for the overlay dialog: records every message shown to the player
// while it is registered.
class DialogSpy : public data::PlayerMessages, public engine::Tracked {
 public:
  DialogSpy() { Register(*this, *this); }
  ~DialogSpy() override { Leave(); }
  void DialogShow(const std::string& text) override { shown.push_back(text); }
  void Leave() { Unregister(*this); }
  std::vector<std::string> shown;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewDataDir();
    engine::local_clock::Pin(engine::local_clock::Moment{2026, 3, 14, 12, 0, 0});
    engine::save_status::Reset();
    data::PlayerMessages::Forget();
  }
  void TearDown() override {
    engine::local_clock::Pin(std::nullopt);
    engine::files::SetFaultHook({});
    data::PlayerMessages::Forget();
    temp_.reset();
  }
  // A fresh, empty data folder in place of the one before (removed).
  void NewDataDir() {
    temp_.reset();
    dir_ = temp_.emplace("ko_data_").Path();
  }

  fs::path SavePath() const { return dir_ / "kzyumy0u"; }
  // The copies of damaged save files kept so far, oldest first.
  std::vector<fs::path> KeptCopies() const { return engine::files::KeptCopies(SavePath()); }
  // The profile now on disk; fails the test when the file does not read back.
  data::PlayInfo OnDisk() const {
    std::string error;
    auto profile = data::DecodeProfile(FileBytes(SavePath()), &error);
    EXPECT_TRUE(profile.has_value()) << error;
    return profile.value_or(data::PlayInfo{});
  }

  std::optional<testing_support::TempDataDir> temp_;
  fs::path dir_;
  engine::log::Capture log_;
};

}  // namespace data_test
