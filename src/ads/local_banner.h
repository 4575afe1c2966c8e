// The banner of the game's local primary client: a strip across the bottom
// of the screen with "Advertisement" on it, drawn in front of the game on a
// root object kept across scene loads. The banner object decides when it is
// visible (loaded and asked to show); this is only its picture.
#pragma once

#include "engine/scene/component.h"

namespace ads {

class LocalBanner : public engine::Component {
 public:
  // Makes a strip in the current World (active: visible).
  static LocalBanner& Open();
  // Takes the strip away at the end of the frame.
  void Remove();

 protected:
  void Wake() override;
  void LateTick() override;
};

}  // namespace ads
