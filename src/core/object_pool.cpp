/*
 * Hands the component's own object back to the pool.
 */
#include "core/object_pool.h"

#include "core/smart_pool.h"

namespace core {

void ObjectPool::Died() { SmartPool::Despawn(&Object()); }

}  // namespace core
