/*
 * Reuses the copies of one template: Spawn takes the last parked copy and instantiates only when
 * no live one is left, and Despawn puts a copy back on the stack. Each new copy gets a
 * PoolIdentify pointing at this object, so the pool must keep its address while its copies are in
 * use.
 */
#include "core/pool.h"

#include <algorithm>
#include <string>

#include "core/pool_identify.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace core {

Pool::Pool(const engine::Template& templ, int initQuantify) : template_(&templ) {
  engine::World& world = *engine::World::Current();
  holder_ = &world.CreateObject(templ.Name() + "_pool");
  // Only reserves room and makes no copies; the lower bound keeps a negative count from turning
  // into a huge unsigned size.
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
  // Activated last, so the copy is already in place when it becomes active.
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
  // Parked copies are children of the holder too; skipping the inactive ones keeps them from going
  // on the stack twice.
  for (engine::Transform* child : holder->GetTransform().Children())
    if (child->Object().ActiveSelf()) active.push_back(&child->Object());
  for (engine::GameObject* obj : active) Despawn(*obj);
}

}  // namespace core
