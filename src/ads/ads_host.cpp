/*
 * Finds or makes the component that drains the main-thread queue each tick and runs delayed work
 * as sequences. One static reference remembers it.
 */
#include "ads/ads_host.h"

#include <cassert>
#include <memory>
#include <utility>

#include "ads/main_thread_queue.h"
#include "engine/scene/game_object.h"
#include "engine/scene/sequence.h"
#include "engine/scene/world.h"

namespace ads {

namespace {

engine::Ref<AdsHost>& TheHost() {
  static engine::Ref<AdsHost> host;
  return host;
}

// The coroutine keeps its own share of the life token, so the check after the wait is valid even
// when the owner has been freed.
engine::Sequence Delayed(std::shared_ptr<engine::Life> life, float seconds, std::function<void()> work) {
  co_await engine::WaitRealSeconds{seconds};
  if (life->alive) work();
}

}  // namespace

AdsHost& AdsHost::Ensure() {
  engine::World* world = engine::World::Current();
  assert(world && "the ads host lives in a World");
  auto& host = TheHost();
  // A host of another World, or one being destroyed, counts as absent: a new object is made and
  // takes over the static reference.
  if (!host || &host->GetWorld() != world || host->Object().IsBeingDestroyed()) {
    engine::GameObject& object = world->CreateObject("AdsHost");
    world->KeepAcrossLoads(object);
    host = &object.AddComponent<AdsHost>();
  }
  return *host;
}

AdsHost* AdsHost::Find() {
  engine::World* world = engine::World::Current();
  AdsHost* host = TheHost().Get();
  return host && world && &host->GetWorld() == world && !host->Object().IsBeingDestroyed() ? host : nullptr;
}

void AdsHost::After(const engine::Tracked& owner, float seconds, std::function<void()> work) {
  StartSequence(Delayed(owner.LifeToken(), seconds, std::move(work)));
}

void AdsHost::Tick() { MainThreadQueue::Drain(); }

}  // namespace ads
