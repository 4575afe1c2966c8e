// One loop that GMAudio.Play started and no Stop has ended yet.
#pragma once

#include <string>

namespace audio {

struct AudioLoop {
  std::string name;  // the text passed to Play, not necessarily the sound's full name
  int index = 0;     // position of the playing source in the pool
};

}  // namespace audio
