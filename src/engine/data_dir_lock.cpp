/*
 * Takes an flock on a file in the data folder and keeps the open descriptor as the sign of
 * ownership. Acquire sorts the result into held, in use or unavailable, with a message for the
 * last two. Closing the descriptor gives the lock up, so a move hands it over and leaves -1
 * behind, which Release passes over.
 */
#include "engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dir) {
  DataDirLock lock;
  const std::filesystem::path file = dir / "knockout.lock";
  // O_NONBLOCK: a FIFO planted under the lock's name must not block start-up.
  lock.fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (lock.fd_ < 0) {
    lock.message_ = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return lock;
  }
  if (::flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) {
    lock.outcome_ = Outcome::Held;
    return lock;
  }
  // Kept before Release, because close may change errno.
  const int err = errno;
  lock.Release();
  if (err == EWOULDBLOCK) {
    lock.outcome_ = Outcome::InUse;
    lock.message_ = "the data folder " + dir.string() +
                    " is in use by another copy of the game; close it, or start this one with --data-dir elsewhere";
  } else {
    lock.message_ = "cannot lock the data folder " + dir.string() + ": " + std::strerror(err);
  }
  return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_), message_(std::move(other.message_)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  // Without this test, assigning a lock to itself would close the descriptor it is meant to keep.
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    outcome_ = other.outcome_;
    message_ = std::move(other.message_);
  }
  return *this;
}

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
