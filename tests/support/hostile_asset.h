// What can stand where a data file of the game should be: a folder, a file
// that cannot be opened, an empty file, a huge file, a FIFO, or a file of a
// given text. Each case is made under a fresh asset folder that is searched
// before the game's own, so the reader under test meets it first.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "support/temp_data_dir.h"

namespace testing_support {

enum class Hostile { Folder, Unreadable, Empty, Huge, Fifo, Text };

inline const char* HostileName(Hostile h) {
  switch (h) {
    case Hostile::Folder: return "a folder";
    case Hostile::Unreadable: return "an unreadable file";
    case Hostile::Empty: return "an empty file";
    case Hostile::Huge: return "a huge file";
    case Hostile::Fifo: return "a FIFO";
    case Hostile::Text: return "a file";
  }
  return "?";
}

// The fragment every message about the case carries.
inline const char* HostileReason(Hostile h) {
  switch (h) {
    case Hostile::Folder: return "is a folder, not a file";
    case Hostile::Unreadable: return "cannot be opened (Permission denied)";
    case Hostile::Huge: return "bytes, more than the";
    case Hostile::Fifo: return "is a FIFO, not a file";
    default: return "";
  }
}

// Puts the case at `relative` ("catalogue/items.json") under a fresh asset
// root searched first; undoes everything when it goes.
class HostileAsset {
 public:
  HostileAsset(const std::filesystem::path& relative, Hostile kind, const std::string& text = "")
      : folder_("ko_hostile_"),
        root_(folder_.Path()),
        previous_(engine::files::AssetRoots()) {
    namespace fs = std::filesystem;
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    switch (kind) {
      case Hostile::Folder: fs::create_directories(path / "inside"); break;
      case Hostile::Unreadable:
        std::ofstream(path) << text;
        // A root user opens every file: the refusal is injected.
        engine::files::SetFaultHook([path](engine::files::FileOp op, const fs::path& p) {
          return op == engine::files::FileOp::OpenRead && p == path ? EACCES : 0;
        });
        hooked_ = true;
        break;
      case Hostile::Empty: std::ofstream{path}; break;
      case Hostile::Huge:
        // A sparse gigabyte: the size says it all, no byte need be written.
        std::ofstream{path};
        fs::resize_file(path, std::uintmax_t{1} << 30);
        break;
      case Hostile::Fifo: ::mkfifo(path.c_str(), 0600); break;
      case Hostile::Text: std::ofstream(path, std::ios::binary) << text; break;
    }
    std::vector<fs::path> roots{root_};
    roots.insert(roots.end(), previous_.begin(), previous_.end());
    engine::files::SetAssetRoots(roots);
  }
  ~HostileAsset() {
    if (hooked_) engine::files::SetFaultHook({});
    engine::files::SetAssetRoots(previous_);
  }
  HostileAsset(const HostileAsset&) = delete;
  HostileAsset& operator=(const HostileAsset&) = delete;

 private:
  TempDir folder_;
  std::filesystem::path root_;
  std::vector<std::filesystem::path> previous_;
  bool hooked_ = false;
};

// Every case but a text of one's own.
inline constexpr Hostile kHostileCases[] = {Hostile::Folder, Hostile::Unreadable, Hostile::Empty, Hostile::Huge,
                                            Hostile::Fifo};

}  // namespace testing_support
