// The growable list of item ids behind each owned-items field of the profile.
// It keeps the two numbers the save file stores beside the ids: the capacity
// (0 for a new list, 4 once the first id is added, doubled whenever an id is
// added to a full list) and the modification count (one per added id, carried
// across saves and loads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace data {

class IdList {
 public:
  IdList() = default;
  // A list as the save file stores it; `ids.size()` must not exceed `capacity`.
  static IdList FromStored(std::vector<int> ids, int capacity, int modifications);

  // Becomes a list as the save file stores it, from the ids in [first,
  // last) (at most `capacity`), reusing this list's storage.
  template <class It>
  void AssignStored(It first, It last, int capacity, int modifications) {
    ids_.assign(first, last);
    capacity_ = capacity;
    modifications_ = modifications;
  }

  // Appends `id`, growing the capacity and counting the modification.
  void Add(int id);
  bool Contains(int id) const;
  bool Empty() const { return ids_.empty(); }
  int Count() const { return static_cast<int>(ids_.size()); }
  // Slots of the backing array: ids plus unused slots stored as 0.
  int Capacity() const { return capacity_; }
  // Number of additions over the list's whole life, wrapping like a 32-bit counter.
  int Modifications() const { return modifications_; }

  const std::vector<int>& Ids() const { return ids_; }
  int operator[](std::size_t i) const { return ids_[i]; }
  std::vector<int>::const_iterator begin() const { return ids_.begin(); }
  std::vector<int>::const_iterator end() const { return ids_.end(); }

  friend bool operator==(const IdList&, const IdList&) = default;

 private:
  std::vector<int> ids_;
  int capacity_ = 0;
  int modifications_ = 0;
};

}  // namespace data
