// Writes one file again and again (the save file) on a thread of its own, so
// that the frame that asks for a save does not wait for the disk: the bytes
// are copied over and the frame goes on. Each write is the same atomic,
// flushed replace as files::WriteAtomic's (a kill at any moment leaves the
// last write that landed or the next one, never part of one), and the writes
// land in the order they were asked for, each of them: the file passes
// through the same states as if each had been written at once. Only when
// kQueued writes wait already does a newer one take the place of the newest
// waiting (its bytes hold all that one's did). The outcomes are collected by
// the thread that asks (TakeOutcome), where they are reported.
//
// Every writer of the process writes one file at a time (two writers of the
// same file never step on each other's temporary file), and FinishAll waits
// for all of them: a read of the file, or a write made at once, comes after
// whatever was handed over before it.
//
// Buffers keep their size and the file's names are made again only when the
// file changes, so a steady run of writes allocates nothing.
// Without threads (the browser build) each write is made at once.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"

namespace engine {

class BackgroundWriter {
 public:
  static constexpr std::size_t kQueued = 8;

  BackgroundWriter();
  // Finishes what was handed over first.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands `bytes` over to be written over `file`; never waits for the disk.
  void Write(const files::ReplacedFile& file, std::span<const std::uint8_t> bytes);
  // Waits until everything handed over is written (or failed).
  void Finish();
  // Finish for every writer of the process.
  static void FinishAll();

  struct Outcome {
    bool finished = false;  // a write finished since the last TakeOutcome
    bool ok = true;         // all of them reached the disk
    std::string error;      // why the last that failed did not
  };
  // What the writes finished since the last call came to.
  Outcome TakeOutcome();
  // Writes handed over and not finished.
  bool Busy() const;

 private:
  void Run();
  void Record(bool ok, std::string& error);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  files::ReplacedFile pendingFile_, writingFile_;
  // The writes waiting, oldest first from the front of the array (it
  // starts at the front again whenever it empties, so a steady run reuses
  // the same buffers).
  std::array<std::vector<std::uint8_t>, kQueued> queued_;
  std::size_t first_ = 0, waiting_ = 0;
  std::vector<std::uint8_t> writing_;
  bool writingNow_ = false, stopping_ = false;
  Outcome outcome_;
};

}  // namespace engine
