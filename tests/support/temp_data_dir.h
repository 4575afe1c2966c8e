// Folders of their own for one test, made empty under the system's temporary
// folder and removed again when they go:
//   TempDir      a plain work folder (files a test writes, an asset root, an
//                install prefix);
//   TempDataDir  the same, made the game's data folder with a fresh settings
//                store.
// A folder's name is the prefix, the running test's name (or its suite's, in
// a suite's set-up), the process and a count, so two folders of one test, or
// of two test programs running at once, never meet.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix) : path_(std::filesystem::temp_directory_path() / Name(prefix)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;  // a test may have left a folder it cannot enter; what can go, goes
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A path inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  static std::string Name(const std::string& prefix) {
    static int count = 0;
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    std::string test = "suite";
    if (const ::testing::TestInfo* info = unit->current_test_info())
      test = info->name();
    else if (const ::testing::TestSuite* suite = unit->current_test_suite())
      test = suite->name();
    for (char& c : test)
      if (c == '/') c = '_';  // parameterised tests carry a slash in their names
    return prefix + test + "_" + std::to_string(::getpid()) + "_" + std::to_string(count++);
  }

  std::filesystem::path path_;
};

class TempDataDir : public TempDir {
 public:
  explicit TempDataDir(const std::string& prefix) : TempDir(prefix) {
    engine::files::SetDataDir(Path());
    engine::SettingsStore::Reset();
  }
  ~TempDataDir() { engine::SettingsStore::Reset(); }
};

}  // namespace testing_support
