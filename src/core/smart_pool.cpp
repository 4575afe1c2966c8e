/*
 * Sends each request to the pool of its template, found by the template's address, so two
 * templates with equal contents have separate pools. Spawning creates the registry and the pool
 * when needed, while Despawn goes through the copy's PoolIdentify and needs no registry.
 */
#include "core/smart_pool.h"

#include <vector>

#include "core/pool.h"
#include "core/pool_identify.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace core {

SmartPool& SmartPool::Instance() {
  // A registry whose object is already being destroyed counts as gone, so no new pool is put into
  // it.
  if (SmartPool* live = Live(); live && !live->Object().IsBeingDestroyed()) return *live;
  engine::World& world = *engine::World::Current();
  return world.CreateObject("SmartPool").AddComponent<SmartPool>();  // registers itself as it wakes
}

void SmartPool::Destroyed() {
  // Holders and copies belong to the scene and go with it.
  pools.clear();
}

void SmartPool::Init(const engine::Template& templ, int quantify) {
  auto& pools = Instance().pools;
  // An existing pool is kept as it is, and `quantify` is then ignored.
  if (!pools.contains(&templ)) pools.emplace(&templ, std::make_unique<Pool>(templ, quantify));
}

engine::GameObject& SmartPool::Spawn(const engine::Template& templ, engine::Vec3 position, float rotation) {
  Init(templ, DEFAULT_POOL_SIZE);
  return Instance().pools.at(&templ)->Spawn(position, rotation);
}

void SmartPool::Despawn(engine::GameObject* obj) {
  if (!obj) return;
  PoolIdentify* id = obj->GetComponent<PoolIdentify>();
  if (!id || !id->pool) {
    obj->SetActive(false);
    return;
  }
  id->pool->Despawn(*obj);
}

void SmartPool::Preload(const engine::Template& templ, int quantify) {
  Init(templ, quantify);
  // All copies are out before the first is parked; parking each at once would make Spawn hand back
  // the same one every time.
  std::vector<engine::GameObject*> copies;
  for (int i = 0; i < quantify; ++i) copies.push_back(&Spawn(templ, {0, 0, 0}, 0));
  for (engine::GameObject* copy : copies) Despawn(copy);
}

void SmartPool::DestroyPool(const engine::Template& templ) {
  auto& pools = Instance().pools;
  auto it = pools.find(&templ);
  if (it == pools.end()) return;
  // Must come before the erase, as Pool has no destructor that would destroy its objects.
  it->second->DestroyAll();
  pools.erase(it);
}

void SmartPool::ReturnPool(const engine::Template& templ) {
  SmartPool* live = Live();
  if (!live) return;
  auto it = live->pools.find(&templ);
  if (it != live->pools.end()) it->second->ReturnPool();
}

void SmartPool::ReturnPoolAll() {
  engine::World& world = *engine::World::Current();
  // Collected first because Despawn re-parents objects, which would change the tree during the
  // visit.
  std::vector<engine::GameObject*> out;
  world.VisitTree([&out](engine::GameObject& o) {
    if (o.ActiveInHierarchy() && o.GetComponent<PoolIdentify>()) out.push_back(&o);
  });
  for (engine::GameObject* o : out) Despawn(o);
}

}  // namespace core
