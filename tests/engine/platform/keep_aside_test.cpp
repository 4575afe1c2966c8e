// Keeping damaged files aside: the newest copies stay, and pruning the older
// ones removes only the regular files the game made, never a folder (with its
// contents), a FIFO or a link that carries a kept copy's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/platform/keep_aside.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(KeepAsideTest, PruningRemovesOnlyTheOldestRegularCopies) {
  testing_support::TempDataDir temp("ko_keep_aside_");
  const fs::path file = temp.Path() / "profile";
  const fs::path outside = temp.Path() / "outside";
  std::ofstream(outside) << "the link's target";
  const auto name = [&](int n) { return fs::path(file).concat(".damaged." + std::to_string(n)); };
  const struct Planted {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> intact;
  } planted[] = {
      {"a folder with contents",
       [](const fs::path& p) {
         fs::create_directories(p);
         std::ofstream(p / "inside") << "x";
       },
       [](const fs::path& p) { return fs::exists(p / "inside"); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"a link", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       [&](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)) && fs::exists(outside); }},
  };
  // Three odd things under the oldest names, then twelve damaged files kept.
  for (int i = 0; i < 3; ++i) planted[i].make(name(i + 1));
  for (int round = 0; round < 12; ++round) {
    std::ofstream(file) << "damaged " << round;
    const engine::files::KeptAside kept = engine::files::KeepAside(file, nullptr, 5);
    ASSERT_TRUE(kept.kept) << kept.error;
    EXPECT_EQ(kept.keptAs, name(round + 4)) << "a new copy never takes an earlier name";
  }
  for (const Planted& p : planted) {
    const int n = static_cast<int>(&p - planted) + 1;
    EXPECT_TRUE(p.intact(name(n))) << p.what << " under a kept copy's name is left alone";
  }
  int regular = 0;
  for (const fs::path& copy : engine::files::KeptCopies(file)) regular += fs::is_regular_file(fs::symlink_status(copy));
  EXPECT_EQ(regular, 5) << "the newest five regular copies stay";
  for (int n = 4; n <= 15; ++n) EXPECT_EQ(fs::exists(name(n)), n > 10) << n;
  std::string newest;
  std::getline(std::ifstream(name(15)), newest);
  EXPECT_EQ(newest, "damaged 11");
}

}  // namespace
