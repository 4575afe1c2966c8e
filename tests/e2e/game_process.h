// One run of the real game binary in a process of its own, for end-to-end
// tests that need its exit code, its output or to send it a signal.
#pragma once

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "other_user_copy.h"

namespace e2e {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many times `fragment` stands in `text` (a log line the game repeats).
inline int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

// One run of the game binary, its output kept in files.
class Game {
 public:
  // Starts the game headless on `dataDir` with the extra arguments; `asOther`
  // runs that copy of it as its unprivileged user (to meet permissions as a
  // root test runner); `env` is added to its environment.
  Game(const std::filesystem::path& work, const std::filesystem::path& dataDir, std::vector<std::string> extra,
       const OtherUserCopy* asOther = nullptr, std::vector<std::pair<std::string, std::string>> env = {})
      : out_(work / ("out" + std::to_string(counter_))), err_(work / ("err" + std::to_string(counter_))) {
    ++counter_;
    const std::string exe = asOther ? asOther->Exe().string() : std::string(KO_GAME_EXE);
    std::vector<std::string> args = {exe, "--headless", "--size", "180x320", "--seed", "5",
                                     "--fixed-dt", "0.0166667", "--data-dir", dataDir.string(), "--summary"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (asOther) {
        if (!asOther->LsanOptions().empty()) ::setenv("LSAN_OPTIONS", asOther->LsanOptions().c_str(), 1);
        if (::setgid(OtherUserCopy::kUser) != 0 || ::setuid(OtherUserCopy::kUser) != 0) ::_exit(120);
      }
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void Signal(int signal) const { ::kill(pid_, signal); }
  // The exit code (128 + n for a signal n that killed it); -1 after `limit`
  // (the game is then killed: it must never block).
  int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        status_ = -1;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return *status_;
  }
  std::string Out() const { return Slurp(out_); }
  std::string Err() const { return Slurp(err_); }
  nlohmann::json Summary() const {
    const std::string out = Out();
    const auto line = out.rfind('{');
    // No line (the game never started) reads as an empty object, so that a
    // test's expectations fail instead of throwing.
    if (line == std::string::npos) return nlohmann::json::object();
    nlohmann::json summary = nlohmann::json::parse(out.substr(line), nullptr, false);
    return summary.is_object() ? summary : nlohmann::json::object();
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace e2e
