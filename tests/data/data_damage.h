// Damaged variants of one save file (every record altered in turn, and cuts),
// shared by the reader's tests and the data manager's recovery tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace data_test {

// (what was damaged, the damaged bytes) for a profile with a version text and
// a hat list grown to capacity 8.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DamagedSaveFiles();

}  // namespace data_test
