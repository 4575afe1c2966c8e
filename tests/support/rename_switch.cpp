// A library preloaded into the game binary by the durability tests: it counts
// the renames that replace the save file or the settings (the last step of
// each of their atomic writes, and of keeping a damaged one aside) and, as the
// environment asks, kills the game with SIGKILL just before or just after the
// Nth of them, or holds the Nth forever, as a stuck disk would. Other renames
// (the raster cache's) pass through uncounted.
//
//   KO_KILL_BEFORE_RENAME=N   KO_KILL_AFTER_RENAME=N   KO_HANG_AT_RENAME=N
//   KO_RENAME_LOG=FILE        one line per counted rename: "N <target>"
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using RenameFn = int (*)(const char*, const char*);

long Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atol(value) : 0;
}

bool Counted(const char* to) {
  const char* slash = std::strrchr(to, '/');
  const char* name = slash ? slash + 1 : to;
  return std::strncmp(name, "kzyumy0u", 8) == 0 || std::strncmp(name, "settings.json", 13) == 0;
}

std::atomic<long> counted{0};

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static const auto real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
  if (!Counted(to)) return real(from, to);
  static const long before = Env("KO_KILL_BEFORE_RENAME");
  static const long after = Env("KO_KILL_AFTER_RENAME");
  static const long hang = Env("KO_HANG_AT_RENAME");
  static const char* log = std::getenv("KO_RENAME_LOG");
  const long n = ++counted;
  if (n == hang)
    for (;;) ::pause();  // a signal's handler runs; the rename never ends
  if (n == before) ::kill(::getpid(), SIGKILL);
  const int result = real(from, to);
  if (log) {
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::dprintf(fd, "%ld %s\n", n, to);
      ::close(fd);
    }
  }
  if (n == after) ::kill(::getpid(), SIGKILL);
  return result;
}
