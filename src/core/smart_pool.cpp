#include "core/smart_pool.h"

#include <string>

#include "engine/game_object.h"
#include "engine/world.h"

namespace core {

// ---------------------------------------------------------------- Pool

Pool::Pool(const engine::Template& templ, int initQuantify) : template_(&templ) {
  engine::World& world = *engine::World::Current();
  holder_ = &world.CreateObject(templ.Name() + "_pool");
  inactive.reserve(static_cast<std::size_t>(std::max(initQuantify, 1)));
}

engine::GameObject& Pool::Spawn(engine::Vec3 position, float rotation) {
  engine::GameObject* obj = nullptr;
  while (!inactive.empty() && !obj) {
    obj = inactive.back().Get();  // null when destroyed while parked
    inactive.pop_back();
  }
  if (!obj) {
    engine::World& world = *engine::World::Current();
    obj = &world.Instantiate(*template_, position, rotation);
    obj->SetName(template_->Name() + (nextId < 10 ? "_0" : "_") + std::to_string(nextId));
    ++nextId;
    obj->AddComponent<PoolIdentify>().pool = this;
    if (holder_) obj->GetTransform().SetParent(&holder_->GetTransform());
  }
  obj->GetTransform().SetPosition(position);
  obj->GetTransform().SetRotation(rotation);
  obj->SetActive(true);
  return *obj;
}

void Pool::Despawn(engine::GameObject& obj) {
  obj.SetActive(false);
  if (holder_) obj.GetTransform().SetParent(&holder_->GetTransform());
  inactive.push_back(engine::Ref<engine::GameObject>(&obj));
}

void Pool::DestroyAll() {
  template_ = nullptr;
  inactive.clear();
  if (engine::GameObject* holder = holder_.Get()) holder->GetWorld().Destroy(*holder);  // children go with it
  holder_.Reset();
}

void Pool::ReturnPool() {
  engine::GameObject* holder = holder_.Get();
  if (!holder) return;
  // Despawning re-parents to the holder, which is where the children are:
  // walk a copy of the list.
  std::vector<engine::GameObject*> active;
  for (engine::Transform* child : holder->GetTransform().Children())
    if (child->Object().ActiveSelf()) active.push_back(&child->Object());
  for (engine::GameObject* obj : active) Despawn(*obj);
}

// ---------------------------------------------------------------- SmartPool

SmartPool& SmartPool::Instance() {
  if (SmartPool* live = instance.Get(); live && !live->Object().IsBeingDestroyed()) return *live;
  engine::World& world = *engine::World::Current();
  SmartPool& made = world.CreateObject("SmartPool").AddComponent<SmartPool>();
  instance = &made;
  return made;
}

void SmartPool::Destroyed() {
  // Holders and copies belong to the scene and go with it.
  pools.clear();
}

void SmartPool::Init(const engine::Template& templ, int quantify) {
  auto& pools = Instance().pools;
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
  std::vector<engine::GameObject*> copies;
  for (int i = 0; i < quantify; ++i) copies.push_back(&Spawn(templ, {0, 0, 0}, 0));
  for (engine::GameObject* copy : copies) Despawn(copy);
}

void SmartPool::DestroyPool(const engine::Template& templ) {
  auto& pools = Instance().pools;
  auto it = pools.find(&templ);
  if (it == pools.end()) return;
  it->second->DestroyAll();
  pools.erase(it);
}

void SmartPool::ReturnPool(const engine::Template& templ) {
  SmartPool* live = instance.Get();
  if (!live) return;
  auto it = live->pools.find(&templ);
  if (it != live->pools.end()) it->second->ReturnPool();
}

void SmartPool::ReturnPoolAll() {
  engine::World& world = *engine::World::Current();
  std::vector<engine::GameObject*> out;
  world.VisitTree([&out](engine::GameObject& o) {
    if (o.ActiveInHierarchy() && o.GetComponent<PoolIdentify>()) out.push_back(&o);
  });
  for (engine::GameObject* o : out) Despawn(o);
}

// ---------------------------------------------------------------- ObjectPool

void ObjectPool::Died() { SmartPool::Despawn(&Object()); }

}  // namespace core
