// A button that opens a web link in the system browser. It binds itself to
// the button on the same object on its first frame.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace menu {

class UI_ButtonURL : public engine::Component {
 public:
  // The link; handed to the link opener as it stands, which opens only http
  // and https links and logs a warning for anything else (an empty link too).
  std::string URLlink;

 protected:
  void FirstFrame() override;
};

}  // namespace menu
