// Running the real game binary from a test: one command line in, the summary
// line out, and the loudness of a recorded mix.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

// Runs `command` (which ends in the binary's --summary) through the shell;
// a failed exit or a missing summary line fails the test. Answers the last
// JSON line of the output.
inline nlohmann::json RunGame(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = pipe ? ::pclose(pipe) : -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const auto line = out.rfind('{');
  if (line == std::string::npos) {
    ADD_FAILURE() << "no summary line in: " << out;
    return {};
  }
  return nlohmann::json::parse(out.substr(line), nullptr, false);
}

// The loudest sample of a 16-bit recording (KO_AUDIO_WAVE) from `from`
// (0 … 1) of its length on; -1 when the file holds no sound data.
inline int RecordedPeak(const std::filesystem::path& wave, double from = 0) {
  std::ifstream in(wave, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto data = bytes.find("data");
  if (data == std::string::npos) return -1;
  const std::size_t begin = data + 8, samples = (bytes.size() - begin) / 2;
  int peak = 0;
  for (auto i = static_cast<std::size_t>(static_cast<double>(samples) * from); i < samples; ++i) {
    const std::size_t at = begin + i * 2;
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                  (static_cast<unsigned char>(bytes[at + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

}  // namespace e2e
