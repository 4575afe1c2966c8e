// The game binary with --script: a malformed script stops the run with exit
// code 2 and names the line; clicks find the Gallery's buttons by name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/shell_words.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

// The outcome of one run of the game: its exit code, -1 when there was no normal exit, and
// everything it wrote to stderr.
struct GameRun {
  int exitCode = -1;
  std::string errors;
};

// Runs the game binary through the shell and waits for it to end. `extra` goes in unquoted so that
// "--frames 5" splits into two arguments, while the paths are quoted as single words.
GameRun RunGame(const std::string& script, const std::string& extra = "") {
  const testing_support::TempDir folder("ko_ui_game_");
  const fs::path& dir = folder.Path();
  const fs::path scriptPath = dir / "input.txt", errPath = dir / "stderr.txt";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(scriptPath) << script;
  const std::string command = testing_support::ShellWord(KO_GAME_EXE) + " --headless --scene Gallery --fixed-dt 0.0166667" +
                              " --data-dir " + testing_support::ShellWord(dir) + " --script " + testing_support::ShellWord(scriptPath) + " " +
                              extra + " 2> " + testing_support::ShellWord(errPath) + " > /dev/null";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errPath);
  std::stringstream text;
  text << in.rdbuf();
  run.errors = text.str();
  return run;
}

TEST(GameScript, AMalformedLineStopsTheRunWithItsLineNumber) {
  const GameRun run = RunGame("# taps\n10 tap 100 900\n20 tap 100\n", "--frames 5");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("line 3: tap needs two coordinates"), std::string::npos) << run.errors;
}

TEST(GameScript, ClicksPressTheGallerysButtonsByName) {
  // The last entry is at frame 13, inside the 20 frames run. A click that works leaves no message,
  // so button 2 is checked by its name being absent from stderr.
  const GameRun run = RunGame("5 click Grid Button 2\n8 tap 100 1158\n12 click Grid Button 6\n13 click Nobody\n",
                              "--frames 20");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("\"Grid Button 2\""), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("frame 13: no active object named \"Nobody\""), std::string::npos) << run.errors;
  // Button 6 is the Gallery's one button that is not pressable.
  EXPECT_NE(run.errors.find("\"Grid Button 6\" is not interactable"), std::string::npos) << run.errors;
}

}  // namespace
