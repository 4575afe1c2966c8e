// The advisory lock on the persistent-data folder: one copy of the game at a
// time saves there, so that two copies never overwrite each other's progress.
// The lock is held with flock on the folder itself (and on the file
// "knockout.lock" in it, which earlier versions lock) for as long as the lock
// object lives; the system releases it when the game ends, however it ends.
// A held lock pins the folder (files::PinDataDir): should the folder be
// removed under the game, nothing more is saved at its path.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
 public:
  enum class Outcome {
    Held,         // this copy of the game holds the folder
    InUse,        // another copy holds it
    Unavailable,  // the folder cannot be opened or locked: nothing can be saved there either
  };

  // Takes the lock on `dir` without waiting.
  static DataDirLock Acquire(const std::filesystem::path& dir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  Outcome outcome() const { return outcome_; }
  // Why the lock is not held, naming the folder; empty when held.
  const std::string& message() const { return message_; }

 private:
  DataDirLock() = default;
  void Release();

  int fd_ = -1;      // the folder
  int fileFd_ = -1;  // "knockout.lock", when it is a file
  Outcome outcome_ = Outcome::Unavailable;
  std::string message_;
  std::filesystem::path dir_;  // the pinned folder, while held
};

}  // namespace engine
