// Marks a pooled copy with the pool that made it, so that Despawn finds the
// pool from the copy alone.
#pragma once

#include "engine/scene/component.h"

namespace core {

class Pool;

class PoolIdentify : public engine::Component {
 public:
  Pool* pool = nullptr;  // the pool that made this copy; never null on a pooled copy
};

}  // namespace core
