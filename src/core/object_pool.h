// Put on a pooled template: returns its copy to the pool a while after
// DestroySelf.
#pragma once

#include "engine/scene/component.h"

namespace core {

class ObjectPool : public engine::Component {
 public:
  float time = 1.0f;  // seconds between DestroySelf and the return
  // Schedules the return of this copy to its pool in `time` seconds.
  void DestroySelf() { Invoke(&ObjectPool::Died, time); }
  // Returns this copy to its pool now (SmartPool::Despawn).
  void Died();
};

}  // namespace core
