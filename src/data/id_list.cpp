/*
 * Rebuilds owned-id lists from stored values and appends to them, keeping the capacity as a number
 * of its own, so the saved value does not depend on how the vector grows.
 */
#include "data/id_list.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

namespace data {

IdList IdList::FromStored(std::vector<int> ids, int capacity, int modifications) {
  assert(capacity >= 0 && ids.size() <= static_cast<std::size_t>(capacity));
  IdList list;
  list.ids_ = std::move(ids);
  list.capacity_ = capacity;
  list.modifications_ = modifications;
  return list;
}

void IdList::Add(int id) {
  // Grows before the append, so the count never passes the capacity: a fifth id on a full list of
  // 4 makes it 8.
  if (Count() == capacity_) {
    assert(capacity_ <= INT_MAX / 2 && "an owned list cannot outgrow a 32-bit capacity");
    capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
  }
  ids_.push_back(id);
  // The stored counter is a 32-bit integer that wraps instead of overflowing.
  modifications_ = static_cast<int>(static_cast<unsigned>(modifications_) + 1u);
}

bool IdList::Contains(int id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

}  // namespace data
