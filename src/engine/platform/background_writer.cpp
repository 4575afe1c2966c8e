/*
 * Where threads exist, moves file writes onto a thread started by the first Write. Write copies
 * the bytes into a ring of buffers under mutex_ and signals wake_; Run takes the oldest, writes it
 * with mutex_ released and records the result for TakeOutcome. idle_ tells Finish, and a Write
 * that changes files, that nothing is queued or being written.
 */
#include "engine/platform/background_writer.h"

#include <algorithm>

namespace engine {
namespace {

// The writers of the process, and the one write of a file at a time.
struct Writers {
  std::mutex listed;
  std::vector<BackgroundWriter*> all;
  std::mutex writing;
};

Writers& TheWriters() {
  static Writers writers;
  return writers;
}

}  // namespace

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = true;
#else
constexpr bool kThreads = false;
#endif

BackgroundWriter::BackgroundWriter() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.listed);
  w.all.push_back(this);
}

BackgroundWriter::~BackgroundWriter() {
  {
    Writers& w = TheWriters();
    std::lock_guard lock(w.listed);
    // Leaving the list first keeps FinishAll off a writer being torn down; the lock also waits out
    // a FinishAll under way.
    std::erase(w.all, this);
  }
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();  // the thread writes what is pending before it stops
}

// Threads share outcome_, so the caller holds mutex_. A failure stays recorded through later
// successes until TakeOutcome clears it.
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
    std::unique_lock lock(mutex_);
    if (pendingFile_.Path().native() != file.Path().native()) {
      // Another file (its names made again): what waits goes to the old one first.
      idle_.wait(lock, [this] { return waiting_ == 0 && !writingNow_; });
      pendingFile_ = file;
    }
    // With first_ 6 and 3 waiting, the next free slot is (6 + 3) % 8 = 1; with 8 waiting, the
    // newest is (6 + 8 - 1) % 8 = 5.
    if (waiting_ == kQueued) {
      // Too many behind: the newest waiting one gives way to this one.
      queued_[(first_ + waiting_ - 1) % kQueued].assign(bytes.begin(), bytes.end());
    } else {
      queued_[(first_ + waiting_) % kQueued].assign(bytes.begin(), bytes.end());
      ++waiting_;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ > 0 || stopping_; });
    if (waiting_ == 0) return;  // stopping, nothing left
    // The swap hands the last write's buffer back to the ring and lets the disk write run without
    // mutex_.
    queued_[first_].swap(writing_);
    first_ = --waiting_ == 0 ? 0 : (first_ + 1) % kQueued;
    if (writingFile_.Path().native() != pendingFile_.Path().native()) writingFile_ = pendingFile_;
    // Set before unlocking, or an emptied ring would look finished while its last write still
    // runs.
    writingNow_ = true;
    lock.unlock();
    std::string error;
    bool ok;
    {
      std::lock_guard one(TheWriters().writing);
      ok = files::WriteAtomic(writingFile_, writing_, &error);
    }
    lock.lock();
    writingNow_ = false;
    Record(ok, error);
    if (waiting_ == 0) idle_.notify_all();
  }
}

void BackgroundWriter::Finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return waiting_ == 0 && !writingNow_; });
}

void BackgroundWriter::FinishAll() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.listed);
  for (BackgroundWriter* writer : w.all) writer->Finish();
}

BackgroundWriter::Outcome BackgroundWriter::TakeOutcome() {
  std::lock_guard lock(mutex_);
  Outcome taken;
  if (!outcome_.finished) return taken;
  taken.finished = true;
  taken.ok = outcome_.ok;
  // The swap leaves outcome_ with an empty text, ready for the next failure.
  taken.error.swap(outcome_.error);
  outcome_.ok = true;
  outcome_.finished = false;
  return taken;
}

bool BackgroundWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return waiting_ > 0 || writingNow_;
}

}  // namespace engine
