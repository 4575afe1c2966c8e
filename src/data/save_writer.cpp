#include "data/save_writer.h"

#include <array>
#include <cassert>
#include <string_view>

#include "data/save_layout.h"

namespace data {
namespace {
namespace L = save_layout;

class Sink {
 public:
  explicit Sink(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  // Length in bytes as a 7-bit variable-length integer, then the bytes.
  void String(std::string_view s) {
    assert(s.size() <= 0x7fffffffu && "a saved string must fit a 32-bit length");
    auto n = static_cast<std::uint32_t>(s.size());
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

void ListValues(Sink& sink, const IdList& list, std::int32_t arrayId) {
  sink.Reference(arrayId);
  sink.Int32(list.Count());
  sink.Int32(list.Modifications());
}

}  // namespace

void EncodeProfile(const PlayInfo& profile, std::vector<std::uint8_t>& out) {
  const MyData& d = profile.MyData;
  const MyAchievement& a = profile.MyAchi;
  const std::array<const IdList*, L::kListCount> lists = {&d.listHatAva, &d.listSkinAva, &d.listGlovesAva,
                                                          &d.listTatooAva};
  const std::int32_t firstList = L::kFirstFreeId + (d.version ? 1 : 0);
  const std::int32_t firstArray = firstList + L::kListCount;

  out.clear();
  Sink s(out);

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
  s.Reference(L::kMyDataId);
  s.Reference(L::kMyAchievementId);

  s.Byte(L::kClassWithMembersAndTypes);
  s.ClassInfo(L::kMyDataId, L::kMyDataClass, L::kMyDataMembers);
  for (L::Kind kind : L::kMyDataKinds) s.Byte(kind);
  for (L::Kind kind : L::kMyDataKinds) {
    if (kind == L::kPrimitive) s.Byte(L::kInt32);
    if (kind == L::kSystemClass) s.String(L::kListTypeName);
  }
  s.Int32(L::kLibraryId);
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

  s.Byte(L::kClassWithMembersAndTypes);
  s.ClassInfo(L::kMyAchievementId, L::kMyAchievementClass, L::kMyAchievementMembers);
  for (std::size_t i = 0; i < L::kMyAchievementMembers.size(); ++i) s.Byte(L::kPrimitive);
  for (std::size_t i = 0; i < L::kMyAchievementMembers.size(); ++i) s.Byte(L::kInt32);
  s.Int32(L::kLibraryId);
  s.Int32(a.highScore);
  s.Int32(a.gold);
  s.Int32(a.playTime);
  s.Int32(a.watchVideo);
  s.Int32(a.dead);

  // The first list carries the list class's metadata; the others point to it.
  s.Byte(L::kSystemClassWithMembersAndTypes);
  s.ClassInfo(firstList, L::kListTypeName, L::kListMembers);
  for (L::Kind kind : L::kListKinds) s.Byte(kind);
  for (std::size_t i = 0; i < L::kListKinds.size(); ++i) s.Byte(L::kInt32);
  ListValues(s, *lists[0], firstArray);
  for (int i = 1; i < L::kListCount; ++i) {
    s.Byte(L::kClassWithId);
    s.Int32(firstList + i);
    s.Int32(firstList);
    ListValues(s, *lists[i], firstArray + i);
  }

  for (int i = 0; i < L::kListCount; ++i) {
    const IdList& list = *lists[i];
    s.Byte(L::kArraySinglePrimitive);
    s.Int32(firstArray + i);
    s.Int32(list.Capacity());
    s.Byte(L::kInt32);
    for (int id : list) s.Int32(id);
    for (int slot = list.Count(); slot < list.Capacity(); ++slot) s.Int32(0);
  }

  s.Byte(L::kMessageEnd);
}

std::vector<std::uint8_t> EncodeProfile(const PlayInfo& profile) {
  std::vector<std::uint8_t> out;
  EncodeProfile(profile, out);
  return out;
}

}  // namespace data
