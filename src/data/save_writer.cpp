/*
 * Serializes a profile into one exactly sized buffer, placing its values between runs of bytes
 * that are the same for every profile. ConstantParts builds those runs on first use through Sink,
 * which appends to growing vectors. EncodeProfile then adds up the lengths, resizes the output
 * once and fills it through Cursor, which checks no bounds, so the size sum and the writes must
 * change together. Object ids count up from kFirstFreeId in writing order: the version string if
 * there is one, then the lists, then their arrays.
 */
#include "data/save_writer.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string_view>

#include "data/save_layout.h"

namespace data {
namespace {
namespace L = save_layout;

// Appends to a vector that grows as needed, for records whose length is not worked out beforehand.
// It only holds a reference, so the vector must outlive it.
class Sink {
 public:
  explicit Sink(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, whatever the host's byte order: 258 gives 02 01 00 00. Shifting the
    // unsigned copy also covers negative values, so -1 gives four FF bytes.
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  // Length in bytes as a 7-bit variable-length integer, then the bytes.
  void String(std::string_view s) {
    assert(s.size() <= 0x7fffffffu && "a saved string must fit a 32-bit length");
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits per byte, lowest group first, with the high bit set while more follow: length 300
    // becomes AC 02. A length below 128, zero included, takes one byte.
    while (n >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  template <std::size_t N>
  void ClassInfo(std::int32_t id, std::string_view name, const std::array<std::string_view, N>& members) {
    Int32(id);
    String(name);
    Int32(static_cast<std::int32_t>(N));
    for (std::string_view m : members) String(m);
  }
  void Reference(std::int32_t id) {
    Byte(L::kMemberReference);
    Int32(id);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

// Made once with the record writer above.
const SaveFileConstants& ConstantParts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the language makes this initialization thread-safe.
  static const SaveFileConstants parts = [] {
    SaveFileConstants c;
    Sink s(c.head);
    s.Byte(L::kSerializedStreamHeader);
    s.Int32(L::kRootId);
    s.Int32(-1);  // header id
    s.Int32(1);   // major version
    s.Int32(0);   // minor version
    s.Byte(L::kBinaryLibrary);
    s.Int32(L::kLibraryId);
    s.String(L::kLibraryName);
    s.Byte(L::kClassWithMembersAndTypes);
    s.ClassInfo(L::kRootId, L::kPlayInfoClass, L::kPlayInfoMembers);
    s.Byte(L::kClass);
    s.Byte(L::kClass);
    s.String(L::kMyDataClass);
    s.Int32(L::kLibraryId);
    s.String(L::kMyAchievementClass);
    s.Int32(L::kLibraryId);
    s.Int32(L::kLibraryId);
    // These point forward to records written later, so the ids must equal those passed to the two
    // ClassInfo calls below.
    s.Reference(L::kMyDataId);
    s.Reference(L::kMyAchievementId);
    s.Byte(L::kClassWithMembersAndTypes);
    s.ClassInfo(L::kMyDataId, L::kMyDataClass, L::kMyDataMembers);
    for (L::Kind kind : L::kMyDataKinds) s.Byte(kind);
    // The second pass adds, in the same member order, the type details of primitives and system
    // classes; other kinds add nothing.
    for (L::Kind kind : L::kMyDataKinds) {
      if (kind == L::kPrimitive) s.Byte(L::kInt32);
      if (kind == L::kSystemClass) s.String(L::kListTypeName);
    }
    s.Int32(L::kLibraryId);

    Sink a(c.achievement);
    a.Byte(L::kClassWithMembersAndTypes);
    a.ClassInfo(L::kMyAchievementId, L::kMyAchievementClass, L::kMyAchievementMembers);
    for (std::size_t i = 0; i < L::kMyAchievementMembers.size(); ++i) a.Byte(L::kPrimitive);
    for (std::size_t i = 0; i < L::kMyAchievementMembers.size(); ++i) a.Byte(L::kInt32);
    a.Int32(L::kLibraryId);

    Sink m(c.listMeta);
    m.String(L::kListTypeName);
    m.Int32(static_cast<std::int32_t>(L::kListMembers.size()));
    for (std::string_view name : L::kListMembers) m.String(name);
    for (L::Kind kind : L::kListKinds) m.Byte(kind);
    for (std::size_t i = 0; i < L::kListKinds.size(); ++i) m.Byte(L::kInt32);
    return c;
  }();
  return parts;
}

namespace {

// Writes into memory already sized for it.
class Cursor {
 public:
  explicit Cursor(std::uint8_t* at) : p_(at) {}
  void Byte(std::uint8_t b) { *p_++ = b; }
  void Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p_[0] = static_cast<std::uint8_t>(u);
    p_[1] = static_cast<std::uint8_t>(u >> 8);
    p_[2] = static_cast<std::uint8_t>(u >> 16);
    p_[3] = static_cast<std::uint8_t>(u >> 24);
    p_ += 4;
  }
  void Bytes(const std::vector<std::uint8_t>& bytes) {
    std::memcpy(p_, bytes.data(), bytes.size());
    p_ += bytes.size();
  }
  void String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      *p_++ = static_cast<std::uint8_t>(n | 0x80);
      n >>= 7;
    }
    *p_++ = static_cast<std::uint8_t>(n);
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  void Reference(std::int32_t id) {
    Byte(L::kMemberReference);
    Int32(id);
  }
  const std::uint8_t* At() const { return p_; }

 private:
  std::uint8_t* p_;
};

// Size of what Cursor::String writes, prefix and text together, so both loops must split the
// length alike. A length of 300 needs two prefix bytes, which makes 302.
std::size_t StringBytes(std::size_t length) {
  std::size_t n = 1;
  for (std::size_t v = length; v >= 0x80; v >>= 7) ++n;
  return n + length;
}

}  // namespace

void EncodeProfile(const PlayInfo& profile, std::vector<std::uint8_t>& out) {
  const MyData& d = profile.MyData;
  const MyAchievement& a = profile.MyAchi;
  const SaveFileConstants& constant = ConstantParts();
  const std::array<const IdList*, L::kListCount> lists = {&d.listHatAva, &d.listSkinAva, &d.listGlovesAva,
                                                          &d.listTatooAva};
  // A missing version uses up no id, so the lists then start at kFirstFreeId itself, otherwise one
  // higher. The arrays' ids follow the lists' without a gap.
  const std::int32_t firstList = L::kFirstFreeId + (d.version ? 1 : 0);
  const std::int32_t firstArray = firstList + L::kListCount;
  assert((!d.version || d.version->size() <= 0x7fffffffu) && "a saved string must fit a 32-bit length");

  // The exact size, from the lengths alone, so the bytes are written once.
  std::size_t size = constant.head.size() + 4 * 4 + (d.version ? 1 + 4 + StringBytes(d.version->size()) : 1) +
                     L::kListCount * 5 + 6 * 4 + constant.achievement.size() + 5 * 4 + 1 + 4 +
                     constant.listMeta.size() + 13 + (L::kListCount - 1) * (1 + 4 + 4 + 13) + 1;
  // Capacity rather than count, because unused slots are written too: 3 ids in 4 slots take 10 +
  // 16 = 26 bytes.
  for (const IdList* list : lists) size += 1 + 4 + 4 + 1 + 4 * static_cast<std::size_t>(list->Capacity());
  // Must come before the cursor takes its raw pointer, since a later resize could move the memory.
  out.resize(size);
  Cursor s(out.data());

  s.Bytes(constant.head);
  s.Int32(d.gold);
  s.Int32(d.goldVideo);
  s.Int32(d.levelTimer);
  s.Int32(d.levelBody);
  if (d.version) {
    s.Byte(L::kBinaryObjectString);
    s.Int32(L::kFirstFreeId);
    s.String(*d.version);
  } else {
    s.Byte(L::kObjectNull);
  }
  for (int i = 0; i < L::kListCount; ++i) s.Reference(firstList + i);
  s.Int32(d.selectHat);
  s.Int32(d.selectSkin);
  s.Int32(d.selectGloves);
  s.Int32(d.selectTatoo);
  s.Int32(d.selectColor);
  s.Int32(d.currentDay);

  s.Bytes(constant.achievement);
  s.Int32(a.highScore);
  s.Int32(a.gold);
  s.Int32(a.playTime);
  s.Int32(a.watchVideo);
  s.Int32(a.dead);

  // The first list carries the list class's metadata; the others point to it.
  auto values = [&](const IdList& list, std::int32_t arrayId) {
    // A 5-byte reference and two 4-byte numbers: the 13 in the size sum.
    s.Reference(arrayId);
    s.Int32(list.Count());
    s.Int32(list.Modifications());
  };
  s.Byte(L::kSystemClassWithMembersAndTypes);
  s.Int32(firstList);
  s.Bytes(constant.listMeta);
  values(*lists[0], firstArray);
  // These records name firstList as the source of their metadata, so the first list has to be
  // written before them.
  for (int i = 1; i < L::kListCount; ++i) {
    s.Byte(L::kClassWithId);
    s.Int32(firstList + i);
    s.Int32(firstList);
    values(*lists[i], firstArray + i);
  }

  for (int i = 0; i < L::kListCount; ++i) {
    const IdList& list = *lists[i];
    s.Byte(L::kArraySinglePrimitive);
    s.Int32(firstArray + i);
    s.Int32(list.Capacity());
    s.Byte(L::kInt32);
    for (int id : list) s.Int32(id);
    // Zeros fill the slots past the count, so the array holds as many elements as the capacity
    // declared above.
    for (int slot = list.Count(); slot < list.Capacity(); ++slot) s.Int32(0);
  }

  s.Byte(L::kMessageEnd);
  assert(s.At() == out.data() + out.size() && "the computed size matches the bytes written");
}

std::vector<std::uint8_t> EncodeProfile(const PlayInfo& profile) {
  std::vector<std::uint8_t> out;
  EncodeProfile(profile, out);
  return out;
}

}  // namespace data
