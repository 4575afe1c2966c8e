// Facts about the run that the game reports for the --summary line at exit
// (scene, status, score, coins …). Values are kept in the order first set.
#pragma once

#include <string>
#include <string_view>

namespace engine::summary {

void Set(std::string_view key, long long value);
void Set(std::string_view key, double value);
void Set(std::string_view key, std::string_view value);
void SetBool(std::string_view key, bool value);
// Removes every value (a new run, tests).
void Clear();
// One JSON object on one line.
std::string Json();

}  // namespace engine::summary
