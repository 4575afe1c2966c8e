// A row of the tables that put something in place of a stored file (a folder,
// a FIFO, damaged or huge bytes, a file that cannot be opened) and check how
// its reader copes.
#pragma once

#include <functional>

namespace test_support {

// What must become of the thing that stood in place of the file.
enum class Then {
  KeptAside,  // moved aside whole, and a fresh file written
  LeftAlone,  // untouched, and nothing written over it
};

struct StandInCase {
  const char* what;
  std::function<void()> make;  // puts the thing in place
  Then then;
  const char* logged;  // a fragment of the warning that names the fault
};

}  // namespace test_support
