// Writes one file again and again (the save file) on a thread of its own, so
// that the frame that asks for a save does not wait for the disk: the bytes
// are copied over and the frame goes on. Each write is the same atomic,
// flushed replace as files::WriteAtomic's (a kill at any moment leaves the
// last write that landed or the next one, never part of one). A write asked
// for while the one before it has not started yet takes its place: the newer
// bytes hold all the older ones did. The outcomes are collected by the
// thread that asks (TakeOutcome), where they are reported.
//
// Buffers keep their size and the file's names are made again only when the
// file changes, so a steady run of writes allocates nothing.
// Without threads (the browser build) each write is made at once.
#pragma once

#include <condition_variable>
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
  BackgroundWriter() = default;
  // Finishes what was handed over first.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Hands `bytes` over to be written over `file`; never waits for the disk.
  void Write(const files::ReplacedFile& file, std::span<const std::uint8_t> bytes);
  // Waits until everything handed over is written (or failed).
  void Finish();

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
  std::vector<std::uint8_t> pending_, writing_;
  bool hasPending_ = false, writingNow_ = false, stopping_ = false;
  Outcome outcome_;
};

}  // namespace engine
