// Keeps the game's music going: on its scene's first frame it starts the
// looping theme unless it already plays (the sound player survives scene
// loads, and with it the loop). The player's "music" setting 0 keeps it off.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace audio {

class ThemeMusic : public engine::Component {
 public:
  std::string theme = "ThemeSound";  // the music sound's name

 protected:
  void FirstFrame() override;
};

}  // namespace audio
