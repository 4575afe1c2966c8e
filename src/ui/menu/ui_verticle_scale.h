// Fits the children of a panel to the panel's width: on its first frame each
// child is scaled uniformly so that it shows exactly as wide as the panel,
// keeping its proportions. For rows of art laid out at the 720-wide
// reference that must span a wider screen.
#pragma once

#include "engine/scene/component.h"

namespace menu {

class UIVerticleScale : public engine::Component {
 protected:
  void FirstFrame() override { Active(); }

 private:
  void Active();
};

}  // namespace menu
