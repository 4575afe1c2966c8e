// A place where the game can be run as another user: the build tree may sit
// in a folder only its owner may enter (mode 0700, as mktemp -d makes it, or
// root's home), where another user cannot even execute the binary. This
// finds a folder every user may search, copies the game and its assets into
// a fresh folder there and removes it again; a test that finds none is
// skipped with the reason.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace e2e {

class OtherUserCopy {
 public:
  // Prepares the copy; `Ready()` says whether it worked and `WhyNot()` why
  // not.
  OtherUserCopy() {
    namespace fs = std::filesystem;
    std::vector<fs::path> bases;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (!ec) bases.push_back(temp);
    bases.emplace_back(P_tmpdir);
    for (const fs::path& base : bases) {
      if (!SearchableByAll(base)) continue;
      std::string pattern = (base / "ko-other-user-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) continue;
      root_ = pattern;
      break;
    }
    if (root_.empty()) {
      why_ = "no folder that every user may search and this one may write (the temporary folder and " +
             std::string(P_tmpdir) + " were tried)";
      return;
    }
    // Another user reads, runs and writes (its data folder) in here.
    fs::permissions(root_, fs::perms::all, ec);
    fs::copy_file(KO_GAME_EXE, Exe(), ec);
    if (ec) {
      why_ = "cannot copy the game to " + root_.string() + ": " + ec.message();
      return;
    }
    fs::permissions(Exe(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    // The game looks for "assets" beside itself: the source art first, then
    // what the build made (the sounds) over it.
    for (const fs::path& from : {fs::path(KO_SOURCE_DIR) / "assets", fs::path(KO_BINARY_DIR) / "assets"}) {
      if (!fs::is_directory(from)) continue;
      fs::copy(from, root_ / "assets",
               fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::skip_symlinks,
               ec);
      if (ec) {
        why_ = "cannot copy " + from.string() + " to " + root_.string() + ": " + ec.message();
        return;
      }
    }
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "assets", ec)) {
      fs::permissions(entry.path(),
                      entry.is_directory() ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec
                                           : fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read | fs::perms::others_read,
                      ec);
    }
    // A sanitizer build reads its suppressions as that user too.
    if (const char* lsan = ::getenv("LSAN_OPTIONS")) {
      std::string options = lsan;
      const std::string key = "suppressions=";
      const auto at = options.find(key);
      if (at != std::string::npos) {
        // The value runs to the next ':' or space, or is quoted.
        auto from = at + key.size();
        std::size_t end = 0;
        if (from < options.size() && (options[from] == '"' || options[from] == '\'')) {
          end = options.find(options[from], from + 1);
          end = end == std::string::npos ? options.size() : end + 1;
          ++from;
        } else {
          end = std::min(options.find_first_of(": ", from), options.size());
        }
        const std::size_t valueEnd = end > from && (options[end - 1] == '"' || options[end - 1] == '\'') ? end - 1 : end;
        const std::string file = options.substr(from, valueEnd - from);
        const fs::path copy = root_ / "lsan.supp";
        fs::copy_file(file, copy, ec);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, ec);
        options.replace(at, end - at, key + "\"" + copy.string() + "\"");
      }
      lsanOptions_ = options;
    }
    ready_ = true;
  }
  ~OtherUserCopy() {
    if (root_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  OtherUserCopy(const OtherUserCopy&) = delete;
  OtherUserCopy& operator=(const OtherUserCopy&) = delete;

  bool Ready() const { return ready_; }
  const std::string& WhyNot() const { return why_; }
  // A folder of its own that the other user may search and write.
  std::filesystem::path Work() const { return root_ / "work"; }
  std::filesystem::path Exe() const { return root_ / "knockout"; }
  // A copy of `file` (a library to preload, say) in the folder, readable by
  // the other user; empty when it cannot be made.
  std::filesystem::path Share(const std::filesystem::path& file) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path copy = root_ / file.filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(copy, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                       fs::perms::group_read | fs::perms::group_exec, ec);
    return ec ? fs::path() : copy;
  }
  // LSAN_OPTIONS with the suppressions read from the copy (empty: unchanged).
  const std::string& LsanOptions() const { return lsanOptions_; }
  // The user id the copy is run as: "nobody".
  static constexpr uid_t kUser = 65534;

 private:
  // Every folder from the root down to `dir` may be searched by all users.
  static bool SearchableByAll(const std::filesystem::path& dir) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::canonical(dir, ec);
    if (ec) return false;
    std::filesystem::path at;
    for (const auto& part : full) {
      at /= part;
      struct stat st {};
      if (::stat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IXOTH) == 0) return false;
    }
    return ::access(full.c_str(), W_OK | X_OK) == 0;
  }

  std::filesystem::path root_;
  std::string why_;
  std::string lsanOptions_;
  bool ready_ = false;
};

}  // namespace e2e
