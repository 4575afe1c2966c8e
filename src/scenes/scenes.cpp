#include "scenes/scenes.h"

namespace scenes {

// Each scene file adds its builder here as it lands.
void RegisterGameScenes() {}

}  // namespace scenes
