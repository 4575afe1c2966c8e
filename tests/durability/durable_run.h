// Runs of the real game binary for the durability tests: a stage of play (a
// scene, a script of presses, a number of frames, a calendar day) on a data
// folder, with the rename switch preloaded to count, kill or hold the game at
// a chosen rename of the save or the settings; the folder's two files read
// back as bytes after a start that finishes whatever a kill left pending.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/play_info.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "e2e/game_process.h"
#include "engine/platform/files.h"

namespace durability {

namespace fs = std::filesystem;

// One stage of a session: what the player does in one start of the game.
struct Stage {
  std::string name;
  std::string scene = "Menu";
  std::string script;  // lines of the input script, "" for none
  int frames = 20;
  std::string date = "2026-03-14";
  std::vector<std::string> extra = {};  // more options ("--autoplay")
};

// What a kill may cut: the save file and the settings, byte for byte.
struct Files {
  std::string save;
  std::string settings;
  friend bool operator==(const Files&, const Files&) = default;
};

inline Files ReadFiles(const fs::path& data) {
  return {e2e::Slurp(data / "kzyumy0u"), e2e::Slurp(data / "settings.json")};
}

// A short description of the save's coins and progress, for failure messages.
inline std::string Describe(const Files& files) {
  const std::vector<std::uint8_t> bytes(files.save.begin(), files.save.end());
  const auto profile = data::DecodeProfile(bytes);
  if (!profile) return "(no profile) settings " + files.settings;
  const data::MyData& d = profile->MyData;
  std::string settings = files.settings;
  for (char& c : settings)
    if (c == '\n') c = ' ';
  return "gold " + std::to_string(d.gold) + ", video " + std::to_string(d.goldVideo) + ", timer " +
         std::to_string(d.levelTimer) + ", body " + std::to_string(d.levelBody) + ", day " +
         std::to_string(d.currentDay) + ", hats " + std::to_string(d.listHatAva.Count()) + ", skins " +
         std::to_string(d.listSkinAva.Count()) + "; settings " + settings;
}

inline void PrintTo(const Files& files, std::ostream* os) { *os << Describe(files); }

// LD_PRELOAD splits its list at spaces and colons, and the build tree's path
// may hold either: such a library is handed to the game as a descriptor it
// inherits, named by a path without them.
inline std::string PreloadPath(const std::string& library) {
  if (library.find_first_of(" :") == std::string::npos) return library;
  static const int fd = ::open(library.c_str(), O_RDONLY);
  return fd < 0 ? library : "/proc/self/fd/" + std::to_string(fd);
}

class Runner {
 public:
  explicit Runner(fs::path work) : work_(std::move(work)) {
    fs::create_directories(work_);
    ::chmod(work_.c_str(), 0777);  // a run as another user writes its output here
  }

  // Runs `stage` on `data`; `env` is handed to the game (the rename switch's
  // settings). Answers the exit code (137 for a kill).
  int Run(const fs::path& data, const Stage& stage, std::vector<std::pair<std::string, std::string>> env = {},
          std::string* err = nullptr, const e2e::OtherUserCopy* asOther = nullptr) {
    const std::vector<std::string> args = Arguments(stage);
    // Another user may not reach the build tree: it preloads its own copy.
    env.emplace_back("LD_PRELOAD", asOther ? asOther->Share(KO_RENAME_SWITCH).string() : PreloadPath(KO_RENAME_SWITCH));
    // A sanitizer build's runtime need not come first for the switch.
    env.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    e2e::Game game(work_, data, args, asOther, env);
    const int code = game.Wait(std::chrono::seconds(120));
    if (err) *err = game.Err();
    return code;
  }

  // How many renames of the save or the settings `stage` makes, and of the save alone.
  std::pair<int, int> CountRenames(const fs::path& data, const Stage& stage) {
    const fs::path log = work_ / "renames.txt";
    fs::remove(log);
    std::string err;
    EXPECT_EQ(Run(data, stage, {{"KO_RENAME_LOG", log.string()}}, &err), 0) << stage.name << "\n" << err;
    std::ifstream in(log);
    int all = 0, save = 0;
    for (std::string line; std::getline(in, line);) {
      ++all;
      save += line.size() >= 9 && line.compare(line.size() - 9, 9, "/kzyumy0u") == 0;
    }
    return {all, save};
  }

  // The files once a start on `date` has finished what a kill left pending.
  Files Recovered(const fs::path& data, const std::string& date) {
    std::string err;
    EXPECT_EQ(Run(data, {.name = "recovery", .scene = "Menu", .frames = 3, .date = date}, {}, &err), 0) << err;
    return ReadFiles(data);
  }

  const fs::path& Work() const { return work_; }

  // The game's options for `stage`, its script written to a file.
  std::vector<std::string> Arguments(const Stage& stage) {
    std::vector<std::string> args = {"--scene", stage.scene, "--frames", std::to_string(stage.frames), "--date",
                                     stage.date};
    args.insert(args.end(), stage.extra.begin(), stage.extra.end());
    if (!stage.script.empty()) {
      const fs::path script = work_ / ("script_" + std::to_string(scripts_++) + ".txt");
      std::ofstream(script) << stage.script;
      ::chmod(script.c_str(), 0644);
      args.push_back("--script");
      args.push_back(script.string());
    }
    return args;
  }

 private:
  fs::path work_;
  int scripts_ = 0;
};

// Copies the data folder `from` over `to`.
inline void Restore(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

// A settled player's folder at `data`: `gold` coins, the tutorial done, one
// start on `date` made (so a run of the game writes only what its presses change).
inline void Settle(Runner& runner, const fs::path& data, int gold, int goldVideo, const std::string& date) {
  fs::remove_all(data);
  fs::create_directories(data);
  data::PlayInfo profile = data::PlayInfo::Fresh();
  profile.MyData.version = engine::files::AppVersion();
  profile.MyData.gold = gold;
  profile.MyData.goldVideo = goldVideo;
  ASSERT_TRUE(engine::files::WriteAtomic(data / "kzyumy0u", data::EncodeProfile(profile)));
  const std::string settings = "{\n  \"Tutorial\": 1\n}\n";
  ASSERT_TRUE(engine::files::WriteAtomic(data / "settings.json",
                                         {reinterpret_cast<const std::uint8_t*>(settings.data()), settings.size()}));
  runner.Recovered(data, date);
}

}  // namespace durability
