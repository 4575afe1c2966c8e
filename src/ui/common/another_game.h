// One game of ours that the promotion banner can advertise: its picture,
// name, one line about it and the https link to its page.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace hud {

struct AnotherGame {
  std::string name;
  std::string url;
  const engine::Sprite* sprite = nullptr;
  std::string description;
};

}  // namespace hud
