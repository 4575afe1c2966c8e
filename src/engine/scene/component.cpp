/*
 * Forwards a component's requests to its object and World; apart from IsActiveAndEnabled, these
 * calls dereference the owner, so they need an attached component.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
  // owner_ is tested first: an unattached copy has none, and the hierarchy check dereferences it.
  return owner_ && woken_ && enabled_ && !destroying_ && owner_->ActiveInHierarchy();
}

void Component::ScheduleCall(void (*thunk)(Component*, void (Component::*)()), void (Component::*method)(),
                             float seconds) {
  // The due time is absolute: 0.5 seconds asked at time 10 is stored as 10.5.
  GetWorld().Schedule({this, LifeToken(), thunk, method, time::Now() + static_cast<double>(seconds)});
}

void Component::CancelInvokes() {
  // Marked, not erased: this may run from inside the scheduler's walk.
  for (World::Call& c : GetWorld().calls_)
    if (c.owner == this) c.owner = nullptr;
}

SequenceHandle Component::StartSequence(Sequence sequence) { return GetWorld().Start(*this, std::move(sequence)); }

void Component::StopAllSequences() { GetWorld().StopSequencesOf(*this); }

}  // namespace engine
