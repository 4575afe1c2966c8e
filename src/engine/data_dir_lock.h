// The advisory lock on the persistent-data folder: one copy of the game at a
// time saves there, so that two copies never overwrite each other's progress.
// The lock is the file "knockout.lock" in the folder, held with flock for as
// long as the lock object lives; the system releases it when the game ends,
// however it ends.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
 public:
  enum class Outcome {
    Held,         // this copy of the game holds the folder
    InUse,        // another copy holds it
    Unavailable,  // no lock file can be made there (a read-only folder): nothing can be saved either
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

  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
  std::string message_;
};

}  // namespace engine
