#include "engine/platform/keep_aside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/platform/files.h"
#include "engine/web/page_bridge.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

// The copy number of a kept copy's file name: 0 for "<name>.damaged", n for
// "<name>.damaged.<n>", -1 for any other name.
long long CopyNumber(const std::string& base, const std::string& candidate) {
  const std::string prefix = base + ".damaged";
  if (candidate.compare(0, prefix.size(), prefix) != 0) return -1;
  if (candidate.size() == prefix.size()) return 0;
  if (candidate[prefix.size()] != '.' || candidate.size() == prefix.size() + 1) return -1;
  long long n = 0;
  for (std::size_t i = prefix.size() + 1; i < candidate.size(); ++i) {
    const char c = candidate[i];
    if (c < '0' || c > '9' || n > 1'000'000'000'000LL) return -1;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? n : -1;
}

std::vector<std::pair<long long, fs::path>> Numbered(const fs::path& path) {
  std::vector<std::pair<long long, fs::path>> copies;
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string base = path.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const long long n = CopyNumber(base, it->path().filename().string());
    if (n >= 0) copies.emplace_back(n, it->path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// 0 when nothing is at `path`, EEXIST when something is, else why it cannot be told.
int Taken(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return EEXIST;
  return errno == ENOENT ? 0 : errno;
}

}  // namespace

std::vector<fs::path> KeptCopies(const fs::path& path) {
  std::vector<fs::path> paths;
  for (auto& [n, p] : Numbered(path)) paths.push_back(std::move(p));
  return paths;
}

KeptAside KeepAside(const fs::path& path, const std::vector<std::uint8_t>* bytes, int keep) {
  KeptAside result;
  const auto copies = Numbered(path);
  long long next = copies.empty() ? 1 : std::max(copies.back().first, 0LL) + 1;
  fs::path target;
  // The folder lock keeps other copies of the game out; the loop only steps
  // over names that something else took.
  int err = 0;
  do {
    target = fs::path(path).concat(".damaged." + std::to_string(next++));
    err = Taken(target);
  } while (err == EEXIST);
  if (err) {
    result.error = "cannot look for a free name beside it: " + std::string(std::strerror(err));
    return result;
  }

  err = InjectedFault(FileOp::Rename, path);
  if (!err && ::rename(path.c_str(), target.c_str()) == 0) {
    result.kept = true;
    web::FlushStorage();
  } else {
    if (!err) err = errno;
    result.error = "cannot move it to " + target.filename().string() + ": " + std::strerror(err);
    std::string copyError;
    if (bytes && WriteAtomic(target, *bytes, &copyError)) result.kept = true;
    else if (bytes) result.error += "; cannot copy it there either: " + copyError;
  }
  if (!result.kept) return result;
  result.keptAs = target;
  result.error.clear();

  // The newest `keep` copies stay, the one just made among them. Only regular
  // files are removed, one by one: a folder, a FIFO or a link that carries a
  // kept copy's name was not made here (a damaged store set aside is a file,
  // or whatever stood in its place, which is not pruned) and is left alone.
  std::vector<fs::path> files;
  for (fs::path& copy : KeptCopies(path)) {
    struct stat st {};
    if (::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(std::move(copy));
  }
  for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 1)) < files.size(); ++i)
    ::unlink(files[i].c_str());
  return result;
}

}  // namespace engine::files
