// The object pool of short-lived effects (the strike burst, the hit flash):
// one stack of parked copies per template. A copy is either parked (inactive,
// a child of its pool's holder, on the stack) or out (active, wherever its
// user put it). The registry lives in its scene; the next Spawn after a scene
// load makes a new one with empty pools.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/template.h"

namespace engine {
class GameObject;
}

namespace core {

class Pool;

// Marks a copy with the pool that made it.
class PoolIdentify : public engine::Component {
 public:
  Pool* pool = nullptr;
};

// The pool of one template.
class Pool {
 public:
  Pool(const engine::Template& templ, int initQuantify);

  // A parked copy (skipping copies destroyed while parked), or a new one named
  // "<template>_0N" / "<template>_N"; placed, activated and returned.
  engine::GameObject& Spawn(engine::Vec3 position, float rotation);
  // Parks the copy: deactivated, under the holder, on the stack. Does not
  // check that it is not parked already.
  void Despawn(engine::GameObject& obj);
  // Destroys every copy and the holder; the pool is unusable afterwards.
  void DestroyAll();
  bool CheckPoolExist() const { return static_cast<bool>(holder_); }
  // Parks every active copy under the holder.
  void ReturnPool();

  int nextId = 0;
  std::vector<engine::Ref<engine::GameObject>> inactive;  // last parked first out

 private:
  const engine::Template* template_;
  engine::Ref<engine::GameObject> holder_;
};

// The registry of pools and the static entry points.
class SmartPool : public engine::Component {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 3;

  // The registry; made on an object named "SmartPool" when none is alive.
  static SmartPool& Instance();
  static void Init(const engine::Template& templ, int quantify);
  static engine::GameObject& Spawn(const engine::Template& templ, engine::Vec3 position, float rotation);
  // Nothing for null; only deactivates an object that came from no pool.
  static void Despawn(engine::GameObject* obj);
  static void Preload(const engine::Template& templ, int quantify);
  static void DestroyPool(const engine::Template& templ);
  static void ReturnPool(const engine::Template& templ);
  static void ReturnPoolAll();

  std::map<const engine::Template*, std::unique_ptr<Pool>> pools;

 protected:
  void Destroyed() override;

 private:
  static inline engine::Ref<SmartPool> instance;
};

// Put on a template: returns its copy to the pool `time` seconds after
// DestroySelf.
class ObjectPool : public engine::Component {
 public:
  float time = 1.0f;
  void DestroySelf() { Invoke(&ObjectPool::Died, time); }
  void Died();
};

}  // namespace core
