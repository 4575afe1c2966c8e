// The save file written on a thread of its own: the thread that asks never
// touches the disk, what it hands over lands whole and in turn (only past a
// full line of waiting writes does the newest take the last one's place),
// and a failure is told to the asking thread with its reason, the
// file as it was.
#include "engine/platform/background_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::files::FileOp;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Contents(const fs::path& path) {
  const auto bytes = engine::files::ReadAll(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

class BackgroundWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<testing_support::TempDataDir>("ko_background_writer_");
    file_ = engine::files::ReplacedFile(folder_->Path() / "profile");
    ASSERT_TRUE(engine::files::WriteAtomic(file_, Bytes("old")));
  }
  void TearDown() override { engine::files::SetFaultHook({}); }

  std::unique_ptr<testing_support::TempDataDir> folder_;
  engine::files::ReplacedFile file_;
};

TEST_F(BackgroundWriterTest, WritesOffTheAskingThreadEachInTurn) {
  struct Case {
    const char* what;
    int handedOver;  // while the first write is held
    int writes;  // made in all
  };
  const Case cases[] = {
      {"a few behind the first: each lands", 3, 4},
      {"more than wait in line: the newest takes the place of the last", 11, 1 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first write is held at its start until the others were handed over.
    std::mutex mutex;
    std::condition_variable released, started;
    bool release = false, begun = false;
    int creates = 0;
    std::vector<std::string> landed;
    bool onAskingThread = false;
    const std::thread::id asking = std::this_thread::get_id();
    engine::files::SetFaultHook([&](FileOp op, const fs::path&) {
      if (op != FileOp::Create && op != FileOp::Write && op != FileOp::Rename) return 0;  // the test's own reads
      std::unique_lock lock(mutex);
      if (std::this_thread::get_id() == asking) onAskingThread = true;
      if (op == FileOp::Create && creates++ == 0) {
        begun = true;
        started.notify_all();
        // Bounded: a writer that wrote on the asking thread fails, not hangs.
        released.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
      }
      return 0;
    });
    engine::BackgroundWriter writer;
    writer.Write(file_, Bytes("write 0"));
    {
      std::unique_lock lock(mutex);
      started.wait_for(lock, std::chrono::seconds(5), [&] { return begun; });
    }
    for (int i = 1; i <= c.handedOver; ++i) writer.Write(file_, Bytes("write " + std::to_string(i)));
    EXPECT_TRUE(writer.Busy());
    EXPECT_EQ(Contents(file_.Path()), "old") << "nothing landed while the first write is held";
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    writer.Finish();
    engine::files::SetFaultHook({});
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(Contents(file_.Path()), "write " + std::to_string(c.handedOver)) << "the newest lands last";
    EXPECT_EQ(creates, c.writes);
    EXPECT_FALSE(onAskingThread) << "the asking thread never touched the disk";
    const engine::BackgroundWriter::Outcome outcome = writer.TakeOutcome();
    EXPECT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(writer.TakeOutcome().finished) << "an outcome is taken once";
    ASSERT_TRUE(engine::files::WriteAtomic(file_, Bytes("old")));
  }
}

TEST_F(BackgroundWriterTest, AFailedWriteIsToldWithItsReasonAndTheFileStays) {
  struct Case {
    const char* what;
    FileOp failing;
    int error;
  };
  const Case cases[] = {
      {"no room for the bytes", FileOp::Write, ENOSPC},
      {"the temporary file cannot be made", FileOp::Create, EACCES},
      {"the rename onto the file fails", FileOp::Rename, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::files::SetFaultHook([&](FileOp op, const fs::path&) { return op == c.failing ? c.error : 0; });
    engine::BackgroundWriter writer;
    writer.Write(file_, Bytes("lost"));
    writer.Finish();
    const engine::BackgroundWriter::Outcome outcome = writer.TakeOutcome();
    EXPECT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find(std::strerror(c.error)), std::string::npos) << outcome.error;
    EXPECT_EQ(Contents(file_.Path()), "old");
    engine::files::SetFaultHook({});
    // The next write is whole again, and says so.
    writer.Write(file_, Bytes("kept"));
    writer.Finish();
    EXPECT_TRUE(writer.TakeOutcome().ok);
    EXPECT_EQ(Contents(file_.Path()), "kept");
    ASSERT_TRUE(engine::files::WriteAtomic(file_, Bytes("old")));
  }
}

TEST_F(BackgroundWriterTest, WhatWasHandedOverLandsBeforeTheWriterGoes) {
  {
    engine::BackgroundWriter writer;
    writer.Write(file_, Bytes("at exit"));
  }
  EXPECT_EQ(Contents(file_.Path()), "at exit");
}

}  // namespace
