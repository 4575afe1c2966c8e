/*
 * Keeps the data folder and the asset roots in one state for the whole process, with defaults
 * worked out on first use unless a setter came before, and reads or replaces whole files.
 * FindAsset goes through the roots in order, and ReadText is ReadAll with the bytes copied into a
 * string. Failures come back as nullopt or false, with a text built from errno for callers that
 * pass `error`.
 */
#include "engine/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

struct Folders {
  std::optional<fs::path> dataDir;
  std::vector<fs::path> assetRoots;
  bool rootsSet = false;
};

Folders& State() {
  static Folders folders;
  return folders;
}

fs::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return fs::current_path();
  fs::path dir(base);
  SDL_free(base);
  return dir;
}

// Reads errno, so it must run straight after the failed call, before a close or unlink can change
// it.
std::string Reason(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

fs::path DataDir() {
  Folders& state = State();
  if (!state.dataDir) {
    char* pref = SDL_GetPrefPath("KnockoutStudio", "KnockoutTower");
    if (pref) {
      state.dataDir = fs::path(pref);
      SDL_free(pref);
    } else {
      log::Warning(std::string("No preference folder (") + SDL_GetError() + "); using the working folder");
      state.dataDir = fs::current_path();
    }
  }
  // Tried on every call, so a folder removed during the run comes back. A failure is not reported
  // here; it shows when a file in the folder is opened.
  std::error_code ec;
  fs::create_directories(*state.dataDir, ec);
  return *state.dataDir;
}

void SetDataDir(const fs::path& dir) { State().dataDir = dir; }

const std::string& AppVersion() {
  static const std::string version = KO_VERSION;
  return version;
}

void SetAssetRoots(std::vector<fs::path> roots) {
  State().assetRoots = std::move(roots);
  // A flag of its own, rather than a test for an empty list, lets a caller set no roots at all
  // without the defaults coming back.
  State().rootsSet = true;
}

const std::vector<fs::path>& AssetRoots() {
  Folders& state = State();
  if (!state.rootsSet) {
    state.assetRoots.push_back(ExecutableDir() / "assets");
    // An installed game keeps its assets in share/knockout beside bin/.
    state.assetRoots.push_back(ExecutableDir() / ".." / "share" / "knockout" / "assets");
#ifdef KO_BUILT_ASSETS
    // Test and benchmark programs of a build tree find its built sounds.
    state.assetRoots.push_back(fs::path(KO_BUILT_ASSETS));
#endif
#ifdef KO_SOURCE_ASSETS
    state.assetRoots.push_back(fs::path(KO_SOURCE_ASSETS));
#endif
    state.rootsSet = true;
  }
  return state.assetRoots;
}

std::optional<fs::path> FindAsset(const fs::path& relative) {
  std::error_code ec;
  for (const fs::path& root : AssetRoots()) {
    fs::path candidate = root / relative;
    // The form with `ec` does not throw, so a root that is missing or cannot be read just counts
    // as not having the asset.
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// An empty file gives an empty vector, not nullopt, so test the optional and not the size.
std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Reason("cannot open", path);
    return std::nullopt;
  }
  // The extra parentheses make this a variable; without them it would declare a function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = Reason("cannot read", path);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadText(const fs::path& path, std::string* error) {
  auto bytes = ReadAll(path, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  // "save.json" becomes "save.json.tmp". It stays in the same folder because rename cannot cross
  // file systems.
  const fs::path tmp = fs::path(path).concat(".tmp");
  // O_TRUNC clears what an interrupted earlier write may have left under this name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = Reason("cannot create", tmp);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part: if the first takes 4,096 of 10,000 bytes, the next sends the
    // other 5,904.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal came before any byte was written, so the same range is sent again.
      if (errno == EINTR) continue;
      if (error) *error = Reason("cannot write", tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Must come before the rename; otherwise the new name could reach the disk ahead of its
  // contents, and a crash would leave a broken file.
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    if (error) *error = Reason("cannot flush", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = Reason("cannot replace", path);
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename is durable only once the folder entry itself is on disk.
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace engine::files
