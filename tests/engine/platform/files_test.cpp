// Bounded reads of outside files: every kind of thing that can stand where a
// file is expected gives its own fault and a message naming the file, never an
// exception, a block or an unbounded allocation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/files.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::files::FileOp;
using engine::files::ReadFault;

// Each test works in a temporary folder of its own. The fault hook is set through free functions
// and outlives the test body, so TearDown clears it before the folder goes, and no test inherits a
// fault from the one before.
class FilesReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.emplace("ko_files_").Path();
  }
  void TearDown() override {
    // Needed even though tests clear their own hook: a failed ASSERT leaves the test body early,
    // with the hook still set.
    engine::files::SetFaultHook({});
    temp_.reset();
  }
  // The stream is a temporary, destroyed at the end of its statement, so the bytes are flushed and
  // the file closed before the path is returned. An existing file of that name is truncated, which
  // lets tests reuse a name.
  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Optional, so that the folder is made in SetUp and removed at a chosen moment in TearDown.
  std::optional<testing_support::TempDir> temp_;
  fs::path dir_;
};

// ReadFile and ReadTextFile are run on the same path and must agree on both fault and message. The
// bound is 16 bytes, so the 17-byte file is the smallest that is refused for its size. /dev/zero
// never ends: a reader that relied on the bound alone would call it too large instead of naming it
// a device.
TEST_F(FilesReadTest, EachThingInPlaceOfAFileHasItsOwnFault) {
  struct Case {
    const char* what;
    // Called inside the loop; it puts the thing in place and returns the path to read, which for
    // two of the rows names nothing that exists.
    std::function<fs::path()> make;
    ReadFault fault;
    // Only a part of the message; the full path is looked for separately.
    const char* inMessage;
  };
  const Case cases[] = {
      {"a missing file", [&] { return dir_ / "missing"; }, ReadFault::NotFound, "no such file"},
      {"a folder", [&] { fs::create_directory(dir_ / "folder"); return dir_ / "folder"; }, ReadFault::NotRegularFile,
       "is a folder"},
      // Opening a FIFO for reading would wait for a writer forever.
      {"a FIFO", [&] { ::mkfifo((dir_ / "fifo").c_str(), 0644); return dir_ / "fifo"; }, ReadFault::NotRegularFile,
       "is a FIFO"},
      {"a device", [] { return fs::path("/dev/zero"); }, ReadFault::NotRegularFile, "is a device"},
      {"a path through a file", [&] { return Put("plain", "x") / "inside"; }, ReadFault::NotFound,
       "no such file (Not a directory)"},
      {"one byte over the bound", [&] { return Put("big", std::string(17, 'x')); }, ReadFault::TooLarge,
       "more than the 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = c.make();
    const engine::files::FileBytes read = engine::files::ReadFile(path, 16);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.fault, c.fault) << engine::files::FaultName(read.fault);
    // A failed read hands over no partial bytes, which matters most for the file that is over the
    // bound by one.
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_NE(read.message.find(path.string()), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.inMessage), std::string::npos) << read.message;
    const engine::files::FileText text = engine::files::ReadTextFile(path, 16);
    EXPECT_EQ(text.fault, c.fault);
    EXPECT_EQ(text.message, read.message);
  }
}

// The links lead to a readable file, an endless device and nothing at all, yet all three must give
// the same fault and message. That shows the link itself is judged: looking at the target would
// report a device for the second and a missing file for the third.
TEST_F(FilesReadTest, AReaderThatRefusesLinksNeverReadsThroughOne) {
  const fs::path target = Put("target", "through the link");
  fs::create_symlink(target, dir_ / "to_file");
  fs::create_symlink("/dev/zero", dir_ / "to_zero");
  fs::create_symlink(dir_ / "missing", dir_ / "dangling");
  for (const char* name : {"to_file", "to_zero", "dangling"}) {
    SCOPED_TRACE(name);
    const engine::files::FileBytes read = engine::files::ReadFile(dir_ / name, 64, engine::files::Links::Refuse);
    EXPECT_EQ(read.fault, ReadFault::NotRegularFile) << read.message;
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(read.message, (dir_ / name).string() + ": is a link, not a file");
  }
  // The default follows a link to a file, and a regular file reads either way.
  const engine::files::FileBytes followed = engine::files::ReadFile(dir_ / "to_file", 64);
  EXPECT_EQ(std::string(followed.bytes.begin(), followed.bytes.end()), "through the link");
  const engine::files::FileBytes own = engine::files::ReadFile(target, 64, engine::files::Links::Refuse);
  EXPECT_EQ(std::string(own.bytes.begin(), own.bytes.end()), "through the link");
}

// The bound is inclusive, so 16 bytes pass where 17 do not. An empty file is a success without
// bytes, so callers must test the result and not whether it holds anything. The 16 zero bytes show
// that the length does not depend on a terminator.
TEST_F(FilesReadTest, FilesUpToTheBoundReadWhole) {
  for (const std::string& bytes : {std::string(), std::string("a"), std::string(16, '\0'), std::string("0123456789abcdef")}) {
    SCOPED_TRACE(bytes.size());
    const fs::path path = Put("file", bytes);
    const engine::files::FileBytes read = engine::files::ReadFile(path, 16);
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), bytes);
    EXPECT_TRUE(read.message.empty());
    const engine::files::FileText text = engine::files::ReadTextFile(path, 16);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.text, bytes);
  }
}

// The hook is asked before an operation with its kind and path; a nonzero errno makes that
// operation fail, and 0 lets it go on.
TEST_F(FilesReadTest, AnInjectedOpenFailureIsToldApartFromAMissingFile) {
  // A root user opens every file, so permission faults are injected.
  const fs::path path = Put("profile", "intact");
  engine::files::SetFaultHook([&](FileOp op, const fs::path& p) { return op == FileOp::OpenRead && p == path ? EACCES : 0; });
  const engine::files::FileBytes denied = engine::files::ReadFile(path, 64);
  EXPECT_EQ(denied.fault, ReadFault::CannotOpen);
  EXPECT_NE(denied.message.find("Permission denied"), std::string::npos) << denied.message;
  engine::files::SetFaultHook([](FileOp op, const fs::path&) { return op == FileOp::OpenRead ? EIO : 0; });
  EXPECT_EQ(engine::files::ReadFile(path, 64).fault, ReadFault::CannotOpen);
  // Here the open succeeds and the first read fails, so the fault must change from CannotOpen to
  // ReadError although the errno is the same EIO as above.
  engine::files::SetFaultHook([](FileOp op, const fs::path&) { return op == FileOp::Read ? EIO : 0; });
  const engine::files::FileBytes broken = engine::files::ReadFile(path, 64);
  EXPECT_EQ(broken.fault, ReadFault::ReadError);
  EXPECT_TRUE(broken.bytes.empty());
  EXPECT_NE(broken.message.find("cannot be read (Input/output error)"), std::string::npos) << broken.message;
  engine::files::SetFaultHook({});
  EXPECT_TRUE(engine::files::ReadFile(path, 64));
}

// ReadAll and ReadText give an empty result on failure and put the reason in the string passed by
// pointer, where ReadFile returns a fault to compare.
TEST_F(FilesReadTest, ThePlainReadersReportInsteadOfThrowing) {
  fs::create_directory(dir_ / "folder");
  std::string error;
  EXPECT_FALSE(engine::files::ReadAll(dir_ / "folder", &error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  EXPECT_FALSE(engine::files::ReadText(dir_ / "folder", &error));
  EXPECT_FALSE(engine::files::ReadText("/dev/zero", &error));
  EXPECT_EQ(*engine::files::ReadText(Put("text", "hello")), "hello");
}

// WriteAtomic writes to the path with ".tmp" added and then renames it over the target. Each round
// plants a FIFO and then a link at that temporary name; both must be gone afterwards, or the
// mkfifo of the second round would fail.
TEST_F(FilesReadTest, WhateverStandsAtTheTemporaryNameIsReplacedNotOpened) {
  // A cache's unflushed writes take the same care as the save's.
  for (const auto durability : {engine::files::Durability::Flushed, engine::files::Durability::Cache}) {
    SCOPED_TRACE(durability == engine::files::Durability::Cache ? "cache" : "flushed");
    const fs::path path = dir_ / "profile";
    const fs::path tmp = dir_ / "profile.tmp";
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    // A FIFO there would block an open for writing until a reader came.
    ASSERT_EQ(::mkfifo(tmp.c_str(), 0644), 0);
    ASSERT_TRUE(engine::files::WriteAtomic(path, bytes, nullptr, durability));
    EXPECT_EQ(*engine::files::ReadText(path), "new");
    // A link there must not carry the bytes to the file it names.
    const fs::path victim = Put("victim", "untouched");
    fs::create_symlink(victim, tmp);
    ASSERT_TRUE(engine::files::WriteAtomic(path, bytes, nullptr, durability));
    EXPECT_EQ(*engine::files::ReadText(victim), "untouched");
    // symlink_status does not follow links, so this fails if the planted link itself had been
    // renamed into place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    // Removed so that the next round cannot pass by reading the "new" left by this one.
    fs::remove(path);
  }
}

// The faults hit three successive stages: making the temporary file, filling it and moving it into
// place. The old text must survive each of them.
TEST_F(FilesReadTest, InjectedWriteFailuresLeaveTheOldFileAndNoTemporary) {
  const fs::path path = Put("profile", "old");
  const std::vector<std::uint8_t> fresh{'n', 'e', 'w'};
  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    engine::files::SetFaultHook([op](FileOp asked, const fs::path&) { return asked == op ? ENOSPC : 0; });
    std::string error;
    EXPECT_FALSE(engine::files::WriteAtomic(path, fresh, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    engine::files::SetFaultHook({});
    EXPECT_EQ(*engine::files::ReadText(path), "old");
    // For the Write and Rename faults the temporary file already exists when the failure comes, so
    // WriteAtomic has to delete it on its way out.
    EXPECT_FALSE(fs::exists(fs::path(path).concat(".tmp")));
  }
  EXPECT_TRUE(engine::files::WriteAtomic(path, fresh));
  EXPECT_EQ(*engine::files::ReadText(path), "new");
}

// WriteAtomic has nine temporary names to try: "profile.tmp", then "profile.tmp.1" to
// "profile.tmp.8". With three full folders the first three names are taken and a later one must
// serve; with nine, none is left and the save fails.
TEST_F(FilesReadTest, AFolderAtTheTemporaryNameIsSteppedRoundAndSavesGoOn) {
  const fs::path path = Put("profile", "old");
  const fs::path tmp = fs::path(path).concat(".tmp");
  const struct Case {
    const char* what;
    int fullFolders;  // temporary names taken by folders with something in them
    bool written;
  } cases[] = {
      {"an empty folder: removed", 0, true},
      {"a folder with a file in it", 1, true},
      {"three such folders", 3, true},
      {"every temporary name taken", 9, false},
  };
  int round = 0;
  // What the file should hold now. Each round writes a different text, so after "new 3" the
  // refused fourth round must still find "new 3" and not "new 4".
  std::string onDisk = "old";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(tmp);
    // Clears the numbered names too, as a row with fewer folders must not meet those of the row
    // before.
    for (int i = 1; i <= 8; ++i) fs::remove_all(fs::path(tmp).concat("." + std::to_string(i)));
    // Made in every row, so a count of 0 still leaves an empty folder at the first name.
    fs::create_directories(tmp);
    for (int i = 0; i < c.fullFolders; ++i) {
      const fs::path folder = i == 0 ? tmp : fs::path(tmp).concat("." + std::to_string(i));
      fs::create_directories(folder);
      // A file inside keeps a plain, non-recursive remove from deleting the folder.
      std::ofstream(folder / "keep") << "the player's";
    }
    const std::string text = "new " + std::to_string(++round);
    std::string error;
    EXPECT_EQ(engine::files::WriteAtomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                         &error),
              c.written)
        << error;
    if (c.written) onDisk = text;
    EXPECT_EQ(*engine::files::ReadText(path), onDisk) << "the file is replaced whole, or not at all";
    if (!c.written) {
      EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    }
    // Nothing that stood there was destroyed with its contents.
    for (int i = 0; i < c.fullFolders; ++i) {
      const fs::path folder = i == 0 ? tmp : fs::path(tmp).concat("." + std::to_string(i));
      EXPECT_TRUE(fs::exists(folder / "keep")) << folder;
    }
  }
}

}  // namespace
