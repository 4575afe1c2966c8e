// A data folder of its own for one test: made empty under the system's
// temporary folder (named after the running test and the process), made the
// game's data folder with a fresh settings store, and removed again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/settings_store.h"

namespace testing_support {

class TempDataDir {
 public:
  explicit TempDataDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    engine::files::SetDataDir(path_);
    engine::SettingsStore::Reset();
  }
  ~TempDataDir() {
    engine::SettingsStore::Reset();
    std::filesystem::remove_all(path_);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
