// The project's shell scripts run under `set -euo pipefail`: a pipe whose
// reader stops early (`| head`, `| grep -q`, a sed or awk that quits) kills
// its writer with SIGPIPE when the writer has more to say, and pipefail turns
// that into the script's failure, depending on timing. No script has one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Scripts() {
  std::vector<fs::path> scripts;
  const fs::path root(KO_SOURCE_DIR);
  for (const auto& entry : fs::directory_iterator(root / "scripts")) {
    if (entry.is_regular_file() && entry.path().extension() != ".supp") scripts.push_back(entry.path());
  }
  scripts.push_back(root / ".ci" / "run");
  return scripts;
}

// The first line of `text` that pipes into a reader that may stop early, or "".
std::string EarlyReader(const std::string& text) {
  static const std::regex early(
      R"(\|\s*(head\b|tail\s+-[a-z]*q|grep\s+(-[a-zA-Z]*[qm]|--quiet|--max-count)|sed\s+[^|]*[0-9;'"{ ]q\b|awk\s+.*\bexit\b))");
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const auto comment = line.find_first_not_of(" \t");
    if (comment != std::string::npos && line[comment] == '#') continue;
    if (std::regex_search(line, early)) return line;
  }
  return "";
}

TEST(ShellScripts, NoPipeEndsInAReaderThatStopsEarly) {
  const std::vector<fs::path> scripts = Scripts();
  ASSERT_GE(scripts.size(), 5u);
  for (const fs::path& script : scripts) {
    std::ifstream in(script);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(EarlyReader(text), "") << script.filename();
  }
}

TEST(ShellScripts, TheCheckFindsEachKindOfEarlyReader) {
  const struct Case {
    const char* line;
    bool early;
  } cases[] = {
      {"v=\"$(emcc --version | head -1)\"", true},
      {"dpkg-query -W x | grep -q ok", true},
      {"ls | grep -m1 x", true},
      {"ls | sed 1q", true},
      {"ls | sed -n '1p;1q'", true},
      {"ls | sed -n 's/^Version: //p'", false},
      {"ls | awk '{print; exit}'", true},
      {"grep x file | awk 'NR <= 60'", false},
      {"apt-cache showsrc x | sed -n 's/^V: //p' | sort -V | tail -1", false},
      {"# a comment may say | head -1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EarlyReader(std::string(c.line) + "\n") != "", c.early) << c.line;
  }
}

TEST(ShellScripts, EachRunsUnderStrictMode) {
  for (const fs::path& script : Scripts()) {
    if (script.extension() == ".sh") continue;  // sourced by the others
    std::ifstream in(script);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("set -euo pipefail"), std::string::npos) << script.filename();
  }
}

}  // namespace
