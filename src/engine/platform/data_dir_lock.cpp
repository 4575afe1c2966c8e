#include "engine/platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

std::string InUseText(const std::filesystem::path& dir) {
  return "the data folder " + dir.string() +
         " is in use by another copy of the game; close it, or start this one with --data-dir elsewhere";
}

}  // namespace

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dir) {
  DataDirLock lock;
  // The lock is held on the folder itself: nothing can be put in its place
  // under the same name while it exists, as a lock file could be (a folder, a
  // FIFO or a link planted as "knockout.lock" used to let two copies run).
  // O_NONBLOCK: nothing that stands at the path may block start-up.
  lock.fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (lock.fd_ < 0) {
    lock.message_ = "cannot open the data folder " + dir.string() + " to lock it: " + std::strerror(errno);
    return lock;
  }
  if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    lock.Release();
    if (err == EWOULDBLOCK) {
      lock.outcome_ = Outcome::InUse;
      lock.message_ = InUseText(dir);
    } else {
      lock.message_ = "cannot lock the data folder " + dir.string() + ": " + std::strerror(err);
    }
    return lock;
  }
  lock.outcome_ = Outcome::Held;
  lock.dir_ = dir;
  files::PinDataDir(dir, lock.fd_);

  // Earlier versions of the game lock the file "knockout.lock" instead; one of
  // them running on this folder keeps this copy out too. Whatever else stands
  // there (a folder, a FIFO, a link) is no lock of theirs and only noted.
  const std::filesystem::path file = dir / "knockout.lock";
  lock.fileFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  struct stat st {};
  if (lock.fileFd_ >= 0 && (::fstat(lock.fileFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(lock.fileFd_);
    lock.fileFd_ = -1;
    errno = EINVAL;
  }
  if (lock.fileFd_ < 0) {
    log::Info("Lock file " + file.string() + " cannot be used (" + std::strerror(errno) +
              "); the data folder itself is locked");
    return lock;
  }
  if (::flock(lock.fileFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    lock.Release();
    lock.outcome_ = Outcome::InUse;
    lock.message_ = InUseText(dir);
  }
  return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      outcome_(other.outcome_),
      message_(std::move(other.message_)),
      dir_(std::move(other.dir_)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    fileFd_ = std::exchange(other.fileFd_, -1);
    outcome_ = other.outcome_;
    message_ = std::move(other.message_);
    dir_ = std::move(other.dir_);
  }
  return *this;
}

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (fd_ >= 0) {
    files::UnpinDataDir(dir_);
    ::close(fd_);
  }
  if (fileFd_ >= 0) ::close(fileFd_);
  fd_ = -1;
  fileFd_ = -1;
}

}  // namespace engine
