// The object pool of short-lived effects (the strike burst, the hit flash):
// one stack of parked copies per template. A copy is either parked (inactive,
// a child of its pool's holder, on the stack) or out (active, wherever its
// user put it). The registry lives in its scene; the next Spawn after a scene
// load makes a new one with empty pools.
#pragma once

#include <map>
#include <memory>

#include "core/pool.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/single_instance.h"
#include "engine/scene/template.h"

namespace engine {
class GameObject;
}

namespace core {

// The registry of pools (one Pool per template) and the static entry points.
class SmartPool : public engine::Component, public engine::SingleInstance<SmartPool> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 3;
  // Copies of a strike's effects made when a run starts: the burst at the
  // column lives half a second, so 12 cover 24 taps a second, and a pool
  // never grows mid-run.
  static constexpr int kStrikeEffectCopies = 12;

  // The registry; made on an object named "SmartPool" when none is alive
  // (the registration of the single-instance rule).
  static SmartPool& Instance();
  // Makes the pool of `templ` unless it exists.
  static void Init(const engine::Template& templ, int quantify);
  // A copy of `templ` from its pool (made on first use), placed and active.
  static engine::GameObject& Spawn(const engine::Template& templ, engine::Vec3 position, float rotation);
  // Nothing for null; only deactivates an object that came from no pool.
  static void Despawn(engine::GameObject* obj);
  // Makes `quantify` parked copies of `templ` up front.
  static void Preload(const engine::Template& templ, int quantify);
  // Destroys the pool of `templ` and every copy it made.
  static void DestroyPool(const engine::Template& templ);
  // Parks every copy of `templ` that is out.
  static void ReturnPool(const engine::Template& templ);
  // Parks every pooled copy that is out, of every template.
  static void ReturnPoolAll();

  std::map<const engine::Template*, std::unique_ptr<Pool>> pools;

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void Destroyed() override;

 private:
  // The registered registry, or null; never makes one.
  static SmartPool* Live() { return SingleInstance<SmartPool>::Instance(); }
};

}  // namespace core
