#include "engine/platform/background_writer.h"

namespace engine {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();  // the thread writes what is pending before it stops
}

void BackgroundWriter::Record(bool ok, std::string& error) {
  outcome_.finished = true;
  if (!ok) {
    outcome_.ok = false;
    outcome_.error.swap(error);
  }
}

void BackgroundWriter::Write(const files::ReplacedFile& file, std::span<const std::uint8_t> bytes) {
  if (!kThreads) {
    std::string error;
    const bool ok = files::WriteAtomic(file, bytes, &error);
    std::lock_guard lock(mutex_);
    Record(ok, error);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // The names are made again only for another file.
    if (pendingFile_.Path().native() != file.Path().native()) pendingFile_ = file;
    pending_.assign(bytes.begin(), bytes.end());
    hasPending_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasPending_ || stopping_; });
    if (!hasPending_) return;  // stopping, nothing left
    pending_.swap(writing_);
    if (writingFile_.Path().native() != pendingFile_.Path().native()) writingFile_ = pendingFile_;
    hasPending_ = false;
    writingNow_ = true;
    lock.unlock();
    std::string error;
    const bool ok = files::WriteAtomic(writingFile_, writing_, &error);
    lock.lock();
    writingNow_ = false;
    Record(ok, error);
    if (!hasPending_) idle_.notify_all();
  }
}

void BackgroundWriter::Finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasPending_ && !writingNow_; });
}

BackgroundWriter::Outcome BackgroundWriter::TakeOutcome() {
  std::lock_guard lock(mutex_);
  Outcome taken;
  if (!outcome_.finished) return taken;
  taken.finished = true;
  taken.ok = outcome_.ok;
  taken.error.swap(outcome_.error);
  outcome_.ok = true;
  outcome_.finished = false;
  return taken;
}

bool BackgroundWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return hasPending_ || writingNow_;
}

}  // namespace engine
