// The folders the game reads and writes, and whole-file reads and atomic
// writes. The persistent-data folder holds the save file and the settings
// store; assets are looked up in the asset roots in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::files {

// The persistent-data folder. Defaults to SDL's per-user preference folder;
// `SetDataDir` (the --data-dir option, tests) overrides it. Created on demand.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);
// Notes the folder `dir`, open as `heldFd` (the data-folder lock's), by its
// identity: from then on DataDir() no longer makes that folder again, and
// atomic writes into it are refused once its path names another folder or
// none (it was removed under the game, and another copy may be using a new
// one there). UnpinDataDir forgets it (the lock is released).
bool PinDataDir(const std::filesystem::path& dir, int heldFd);
void UnpinDataDir(const std::filesystem::path& dir);
// False once the data folder is the pinned one and was removed or replaced.
bool DataDirIntact();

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

// Why a bounded read gave no bytes. Only `NotFound` means that nothing is
// there; every other fault means something stands at the path that must not
// be replaced without care.
enum class ReadFault {
  None,            // the whole file was read
  NotFound,        // nothing exists at the path, or can (a file stands in place of its folder): a first start
  CannotOpen,      // it exists, or may, but cannot be opened: permissions, an I/O error, a folder that cannot be searched
  NotRegularFile,  // a folder, FIFO, device or socket stands at the path; it was not opened for reading
  TooLarge,        // bigger than the reader's bound; nothing was read
  ReadError,       // opened, but reading failed part-way
};

// The bytes of a bounded read, or why there are none. Never thrown; the
// message names the file and the reason in plain words.
struct FileBytes {
  std::vector<std::uint8_t> bytes;  // the whole file when `fault` is None
  ReadFault fault = ReadFault::None;
  std::string message;  // "<path>: <reason>" when `fault` is not None
  explicit operator bool() const { return fault == ReadFault::None; }
};

// As FileBytes, for files read as text.
struct FileText {
  std::string text;
  ReadFault fault = ReadFault::None;
  std::string message;
  explicit operator bool() const { return fault == ReadFault::None; }
};

// Whether a read may follow a symbolic link at the path itself. The game's
// own files (caches, say) refuse one: a link there was not made by the game
// and may lead anywhere (/dev/zero, a file outside the data folder).
enum class Links { Follow, Refuse };

// Reads the whole regular file at `path` if it holds at most `maxBytes`.
// Anything else (a folder, a FIFO, a device, a link when `links` refuses
// them) is refused as NotRegularFile without being opened for reading, so a
// hostile file name cannot block or flood the game; the size is checked
// before any byte is read. Never throws.
FileBytes ReadFile(const std::filesystem::path& path, std::size_t maxBytes, Links links = Links::Follow);
FileText ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);
// Reads the asset at `relative` ("catalogue/items.json") from the first asset
// root where anything stands at that path, at most `maxBytes`; NotFound when
// no root has it. A folder, FIFO or unreadable file standing there is
// reported as such, not passed over for another root's copy, so a damaged
// install is seen. Never throws.
FileText ReadAssetText(const std::filesystem::path& relative, std::size_t maxBytes);
// A short plain name of the fault ("not found", "too large" …), for messages and tests.
const char* FaultName(ReadFault fault);

// The bound of ReadAll and ReadText: far above any asset the game ships.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;

// ReadFile with the default bound; nullopt (and `error` filled) on any fault.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error = nullptr);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the
// old or the new file: writes a new "<name>.tmp" in the same folder (whatever
// stood under that name is removed first, never opened), flushes it to disk,
// renames it over `path` and flushes the folder. A folder standing at that
// temporary name that cannot be removed is stepped round ("<name>.tmp.1" …).
// False (and `error` filled with the reason) when any step fails, or when the
// data folder was removed or replaced under the game (DataDirIntact); the old
// file is then untouched.
// `Durability::Cache` skips the flushes to disk, for files that are checked
// when read and can be made again (a file cut short by a crash is found
// damaged and remade): the rename still keeps readers from half a file.
enum class Durability { Flushed, Cache };
bool WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                 Durability durability = Durability::Flushed);

// A file replaced again and again by WriteAtomic (the save file): the names
// each write needs are made once, so a repeated write allocates nothing
// while it succeeds. The write is the same: same bytes, same steps.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  explicit ReplacedFile(std::filesystem::path path);
  const std::filesystem::path& Path() const { return path_; }

 private:
  friend bool WriteAtomic(const ReplacedFile& file, std::span<const std::uint8_t> bytes, std::string* error,
                          Durability durability);
  std::filesystem::path path_;
  std::filesystem::path temporary_;  // "<name>.tmp"
  std::filesystem::path folder_;     // where it lies ("." for a bare name)
  std::filesystem::path folderKey_;  // the folder's name as the data-folder pin compares it
};
bool WriteAtomic(const ReplacedFile& file, std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                 Durability durability = Durability::Flushed);

// The file operations a test can make fail on purpose, for failures a machine
// cannot produce on demand (a root user opens every file; disks are rarely
// full). Production code never sets a hook.
enum class FileOp {
  OpenRead,  // opening a file for a bounded read
  Read,      // reading its bytes, once the file is open
  Create,    // creating the temporary file of an atomic write
  Write,     // writing its bytes
  Rename,    // a rename: an atomic write's last step, or keeping a file aside
};
// Asked before each operation with the file it concerns: a nonzero errno
// value makes the operation fail with that error. An empty function removes it.
using FaultHook = std::function<int(FileOp op, const std::filesystem::path& path)>;
void SetFaultHook(FaultHook hook);
// The errno the hook gives for this operation, 0 without a hook.
int InjectedFault(FileOp op, const std::filesystem::path& path);

}  // namespace engine::files
