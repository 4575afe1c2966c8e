#include "engine/ui/back_handler.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine::ui {

Component* BackHandler::CloneTo(GameObject& target) const { return &target.AddComponent<BackHandler>(*this); }

bool BackHandler::Offer(const World& world) {
  // In drawing order, then asked from the back of the list: the front-most
  // first. The list keeps its room between presses.
  static thread_local std::vector<Ref<GameObject>> order;
  order.clear();
  world.VisitTree([](GameObject& o) {
    if (o.GetComponent<BackHandler>()) order.emplace_back(&o);
  });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = it->Get();  // an earlier handler may have destroyed or hidden it
    if (!o || o->IsBeingDestroyed() || !o->ActiveInHierarchy()) continue;
    const std::size_t n = o->Components().size();  // a handler may add components
    for (std::size_t i = 0; i < n && i < o->Components().size(); ++i) {
      auto* handler = dynamic_cast<BackHandler*>(o->Components()[i].get());
      if (handler && handler->Enabled() && handler->onBack && handler->onBack()) return true;
    }
  }
  return false;
}

}  // namespace engine::ui
