#include "engine/platform/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/platform/frame_probe.h"
#include "engine/platform/log.h"
#include "engine/platform/quit_signal.h"
#include "engine/web/page_bridge.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

struct Folders {
  std::optional<fs::path> dataDir;
  std::vector<fs::path> assetRoots;
  bool rootsSet = false;
  // The folder the data-folder lock holds, by identity (PinDataDir).
  fs::path dataDirKey;  // FolderKey(*dataDir), kept with it
  bool pinned = false;
  fs::path pinnedPath;
  fs::path pinnedKey;  // FolderKey(pinnedPath)
  dev_t pinnedDev = 0;
  ino_t pinnedIno = 0;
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

// "a/b/", "a//b" and "a/b" name one folder.
fs::path FolderKey(const fs::path& dir) {
  fs::path key = dir.lexically_normal();
  return key.has_filename() || key == key.root_path() ? key : key.parent_path();
}

// False when `dir` (whose FolderKey is `key`) is the pinned folder's path
// and no longer names that folder.
bool StillPinnedFolder(const Folders& state, const fs::path& dir, const fs::path& key) {
  if (!state.pinned || key.native() != state.pinnedKey.native()) return true;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == state.pinnedDev &&
         st.st_ino == state.pinnedIno;
}

}  // namespace

const fs::path& DataDir() {
  Folders& state = State();
  if (!state.dataDir) {
#ifdef __EMSCRIPTEN__
    // The browser keeps the player's files in the page's IndexedDB store.
    state.dataDir = fs::path(web::kStorageFolder);
#else
    char* pref = SDL_GetPrefPath("KnockoutStudio", "KnockoutTower");
    if (pref) {
      state.dataDir = fs::path(pref);
      SDL_free(pref);
    } else {
      log::Warning(std::string("No preference folder (") + SDL_GetError() + "); using the working folder");
      state.dataDir = fs::current_path();
    }
#endif
    state.dataDirKey = FolderKey(*state.dataDir);
  }
  // Once this copy of the game holds the folder, a folder removed under it
  // is not made again: another copy could then start there (DataDirIntact).
  if (!state.pinned || state.pinnedKey.native() != state.dataDirKey.native()) {
    std::error_code ec;
    fs::create_directories(*state.dataDir, ec);
  }
  return *state.dataDir;
}

void SetDataDir(const fs::path& dir) {
  State().dataDir = dir;
  State().dataDirKey = FolderKey(dir);
}

bool PinDataDir(const fs::path& dir, int heldFd) {
  Folders& state = State();
  struct stat st {};
  if (::fstat(heldFd, &st) != 0) return false;
  state.pinnedPath = dir;
  state.pinnedKey = FolderKey(dir);
  state.pinnedDev = st.st_dev;
  state.pinnedIno = st.st_ino;
  state.pinned = true;
  return true;
}

void UnpinDataDir(const fs::path& dir) {
  Folders& state = State();
  if (state.pinned && state.pinnedKey == FolderKey(dir)) state.pinned = false;
}

bool DataDirIntact() {
  const Folders& state = State();
  return !state.dataDir || StillPinnedFolder(state, *state.dataDir, state.dataDirKey);
}

const std::string& AppVersion() {
  static const std::string version = KO_VERSION;
  return version;
}

void SetAssetRoots(std::vector<fs::path> roots) {
  State().assetRoots = std::move(roots);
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
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

namespace {

std::string WithReason(const fs::path& path, std::string_view what, int err) {
  return path.string() + ": " + std::string(what) + " (" + std::strerror(err) + ")";
}

ReadFault OpenFault(const fs::path& path, int err, std::string& message) {
  if (err == ENOENT) {
    message = path.string() + ": no such file";
    return ReadFault::NotFound;
  }
  if (err == ENOTDIR) {  // a file stands where its folder should be: nothing can be there
    message = WithReason(path, "no such file", err);
    return ReadFault::NotFound;
  }
  if (err == ENXIO) {  // a socket, or a FIFO opened from the wrong side
    message = path.string() + ": is not a file";
    return ReadFault::NotRegularFile;
  }
  message = WithReason(path, "cannot be opened", err);
  return ReadFault::CannotOpen;
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

ReadFault CheckRegular(const fs::path& path, const struct stat& st, std::size_t maxBytes, std::string& message) {
  if (!S_ISREG(st.st_mode)) {
    message = path.string() + ": is " + KindOf(st.st_mode) + ", not a file";
    return ReadFault::NotRegularFile;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    message = path.string() + ": is " + std::to_string(st.st_size) + " bytes, more than the " +
              std::to_string(maxBytes) + " it may hold";
    return ReadFault::TooLarge;
  }
  return ReadFault::None;
}

// Reads into `out` (a byte vector or a string). The checks come before the
// open and again on the opened descriptor, so a file swapped in between is
// caught too; O_NONBLOCK keeps a FIFO slipped in from blocking the open.
template <class Out>
ReadFault ReadInto(const fs::path& path, std::size_t maxBytes, Out& out, std::string& message,
                   Links links = Links::Follow) {
  const quit_signal::FileOperation underWay;
  out.clear();
  if (const int injected = InjectedFault(FileOp::OpenRead, path)) return OpenFault(path, injected, message);
  struct stat st {};
  const bool follow = links == Links::Follow;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return OpenFault(path, errno, message);
  if (ReadFault fault = CheckRegular(path, st, maxBytes, message); fault != ReadFault::None) return fault;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0 && !follow && errno == ELOOP) {  // a link slipped in after the check
    message = path.string() + ": is a link, not a file";
    return ReadFault::NotRegularFile;
  }
  if (fd < 0) return OpenFault(path, errno, message);
  ReadFault fault = ::fstat(fd, &st) == 0 ? CheckRegular(path, st, maxBytes, message) : ReadFault::ReadError;
  if (fault == ReadFault::ReadError) message = WithReason(path, "cannot be read", errno);
  std::size_t done = 0;
  try {
    // The size seen by stat, plus one byte to notice a file that grew since.
    if (fault == ReadFault::None) out.resize(static_cast<std::size_t>(st.st_size) + 1);
    while (fault == ReadFault::None) {
      if (done == out.size()) {
        if (done > maxBytes) break;
        out.resize(std::min(std::max<std::size_t>(done * 2, 4096), maxBytes + 1));
      }
      const int injected = InjectedFault(FileOp::Read, path);
      const ssize_t n = injected ? -1 : ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
      if (n < 0) {
        const int err = injected ? injected : errno;
        if (err == EINTR) continue;
        fault = ReadFault::ReadError;
        message = WithReason(path, "cannot be read", err);
      } else if (n == 0) {
        break;
      } else {
        done += static_cast<std::size_t>(n);
      }
    }
  } catch (const std::bad_alloc&) {
    fault = ReadFault::ReadError;
    message = path.string() + ": cannot be read (out of memory)";
  }
  ::close(fd);
  if (fault == ReadFault::None && done > maxBytes) {
    fault = ReadFault::TooLarge;
    message = path.string() + ": grew past the " + std::to_string(maxBytes) + " bytes it may hold";
  }
  if (fault != ReadFault::None) {
    out.clear();
    return fault;
  }
  out.resize(done);
  return ReadFault::None;
}

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

FileBytes ReadFile(const fs::path& path, std::size_t maxBytes, Links links) {
  FileBytes result;
  result.fault = ReadInto(path, maxBytes, result.bytes, result.message, links);
  return result;
}

FileText ReadTextFile(const fs::path& path, std::size_t maxBytes) {
  FileText result;
  result.fault = ReadInto(path, maxBytes, result.text, result.message);
  return result;
}

FileText ReadAssetText(const fs::path& relative, std::size_t maxBytes) {
  for (const fs::path& root : AssetRoots()) {
    const fs::path candidate = root / relative;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(candidate, ec);
    // Only "nothing there" passes on to the next root; any other answer is read.
    if (fs::exists(st) || (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory))
      return ReadTextFile(candidate, maxBytes);
  }
  FileText none;
  none.fault = ReadFault::NotFound;
  none.message = relative.string() + ": not found in any asset folder";
  return none;
}

const char* FaultName(ReadFault fault) {
  switch (fault) {
    case ReadFault::None: return "read";
    case ReadFault::NotFound: return "not found";
    case ReadFault::CannotOpen: return "cannot be opened";
    case ReadFault::NotRegularFile: return "not a regular file";
    case ReadFault::TooLarge: return "too large";
    case ReadFault::ReadError: return "read error";
  }
  return "unknown";
}

std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path, std::string* error) {
  FileBytes read = ReadFile(path, kDefaultReadLimit);
  if (read) return std::move(read.bytes);
  if (error) *error = std::move(read.message);
  return std::nullopt;
}

std::optional<std::string> ReadText(const fs::path& path, std::string* error) {
  FileText read = ReadTextFile(path, kDefaultReadLimit);
  if (read) return std::move(read.text);
  if (error) *error = std::move(read.message);
  return std::nullopt;
}

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

int InjectedFault(FileOp op, const fs::path& path) {
  const FaultHook& hook = Hook();
  return hook ? hook(op, path) : 0;
}

namespace {

// Makes the temporary file of an atomic write of `path`: "<name>.tmp", or,
// when something that is not a file stands there and cannot be removed (a
// folder with contents), "<name>.tmp.1" … "<name>.tmp.8". Whatever stands at
// the name is removed rather than opened: a FIFO would block the open, a link
// would send the bytes somewhere else. -1 and `err` set when none can be made.
// `first` is "<name>.tmp"; a spare name is made in `spare`, and `tmp` points
// at the name tried last.
int CreateTemporary(const fs::path& path, const fs::path& first, fs::path& spareName, const fs::path*& tmp,
                    int& err) {
  constexpr int kSpareNames = 8;
  for (int spare = 0; spare <= kSpareNames; ++spare) {
    if (spare == 0) {
      tmp = &first;
    } else {
      spareName = fs::path(path).concat(".tmp." + std::to_string(spare));
      tmp = &spareName;
    }
    err = InjectedFault(FileOp::Create, *tmp);
    if (err) return -1;
    // The name holds nothing worth keeping: a write cut short at most.
    if (::unlink(tmp->c_str()) != 0 && errno == EISDIR) ::rmdir(tmp->c_str());
    const int fd = ::open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd >= 0) return fd;
    err = errno;
    if (err != EEXIST) return -1;  // a full disk, a read-only folder: another name fares no better
  }
  return -1;
}

}  // namespace

ReplacedFile::ReplacedFile(fs::path path)
    : path_(std::move(path)),
      temporary_(fs::path(path_).concat(".tmp")),
      folder_(path_.parent_path().empty() ? fs::path(".") : path_.parent_path()),
      folderKey_(FolderKey(folder_)) {}

bool WriteAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error,
                 Durability durability) {
  return WriteAtomic(ReplacedFile(path), bytes, error, durability);
}

bool WriteAtomic(const ReplacedFile& file, std::span<const std::uint8_t> bytes, std::string* error,
                 Durability durability) {
  const quit_signal::FileOperation underWay;
  frame_probe::Note(frame_probe::Event::Save);
  const bool flushed = durability == Durability::Flushed;
  const fs::path& path = file.path_;
  const auto fail = [&](const char* what, const fs::path& name, int err) {
    if (error) *error = std::string(what) + " " + name.string() + ": " + std::strerror(err);
    return false;
  };
  if (!StillPinnedFolder(State(), file.folder_, file.folderKey_)) {
    if (error)
      *error = "the data folder " + file.folder_.string() + " was removed or replaced while the game ran; nothing is saved there";
    return false;
  }
  int err = 0;
  fs::path spareName;
  const fs::path* tmp = &file.temporary_;
  const int fd = CreateTemporary(path, file.temporary_, spareName, tmp, err);
  if (fd < 0) return fail("cannot create", *tmp, err);
  std::size_t done = 0;
  while (done < bytes.size()) {
    err = InjectedFault(FileOp::Write, *tmp);
    const ssize_t n = err ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (!err) err = errno;
      if (err == EINTR) continue;
      ::close(fd);
      ::unlink(tmp->c_str());
      return fail("cannot write", *tmp, err);
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = !flushed || ::fsync(fd) == 0;
  err = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    if (synced) err = errno;
    ::unlink(tmp->c_str());
    return fail("cannot flush", *tmp, err);
  }
  err = InjectedFault(FileOp::Rename, path);
  if (err || ::rename(tmp->c_str(), path.c_str()) != 0) {
    if (!err) err = errno;
    ::unlink(tmp->c_str());
    return fail("cannot replace", path, err);
  }
  if (!flushed) return true;
  // The rename is durable only once the folder entry itself is on disk.
  int dfd = ::open(file.folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  web::FlushStorage(path.c_str());
  return true;
}

}  // namespace engine::files
