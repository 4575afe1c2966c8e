// A word for a shell command line: paths of the checkout, the build and the
// temporary folder may hold spaces, quotes or a dollar sign, and must reach
// the game as one argument each.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// `text` in single quotes, each quote inside it closed, escaped and reopened.
inline std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) {
    if (c == '\'') word += "'\\''";
    else word += c;
  }
  return word + "'";
}
inline std::string ShellWord(const std::filesystem::path& path) { return ShellWord(path.string()); }
inline std::string ShellWord(const char* text) { return ShellWord(std::string(text)); }

}  // namespace testing_support
