// The advertising layer's own scene object: one per World, kept across scene
// loads. Every frame it drains the main-thread queue, so network events reach
// their handlers on the main thread; the local clients run their delayed
// loads on it. Made on demand by the first façade or local client that needs it.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace ads {

class AdsHost : public engine::Component {
 public:
  // The host of the current World, made (on a persistent root "AdsHost") if
  // it has none. A World must be current.
  static AdsHost& Ensure();
  // The host of the current World, or null when it has none (never makes one).
  static AdsHost* Find();

  // A banner was showing when the last scene's façade went with its scene;
  // the next façade shows its own in its place. Lives with the World, so no
  // other World sees it.
  bool carriedBanner = false;

  // Runs `work` after `seconds` of real time (ads run on while the game's
  // clock is scaled), unless `owner` is gone by then.
  void After(const engine::Tracked& owner, float seconds, std::function<void()> work);

 protected:
  void Tick() override;
};

}  // namespace ads
