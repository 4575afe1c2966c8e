/*
 * Turns the bytes of a save file into a PlayInfo, or into a message that names the first byte at
 * fault. DecodeProfileInto first runs QuickReader, which compares the fixed stretches whole and
 * gives up without a reason on any difference. Only then does Decode walk the same bytes again
 * from the start through a Cursor, checking field by field and filling a separate profile. Both
 * readers compute the expected object ids from whether a version string is present, and both check
 * list counts and array lengths against maxIds before they take the ids. The order of the reads is
 * the format itself, so a change to it has to be made in both readers and in the writer.
 */
#include "data/save_reader.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "data/save_layout.h"
#include "data/save_writer.h"

namespace data {
namespace {
namespace L = save_layout;

// What a read is about, for the error message; joined only when a read fails,
// so that a good file is read without building any text.
struct Label {
  // Holds views, not copies, so the texts passed in must live as long as the label. Here they are
  // literals, layout constants or names that outlast the call.
  Label(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {})
      : parts{a, b, c, d} {}
  std::string Text() const {
    std::string text;
    for (std::string_view p : parts) text += p;
    return text;
  }
  std::array<std::string_view, 4> parts;
};

// A bounds-checked walk over the bytes. After the first fault every read fails,
// so the parsing code can chain reads and test once.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The error text doubles as the failure flag. Fail starts every text with the byte position, so
  // it cannot be empty after a fault.
  bool Failed() const { return !error_.empty(); }
  // Moves the text out and with it the failure flag, so it belongs after the last read.
  std::string TakeError() { return std::move(error_); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Keeps only the first fault, since later ones merely follow from it. It returns false so that a
  // caller can fail and return in one statement.
  bool Fail(std::string_view what) {
    if (!Failed()) error_ = "byte " + std::to_string(pos_) + ": " + std::string(what);
    return false;
  }

  bool Byte(std::uint8_t& out) {
    if (Failed()) return false;
    if (Remaining() < 1) return Fail("the file ends early");
    out = bytes_[pos_++];
    return true;
  }
  bool Int32(std::int32_t& out) {
    if (Failed()) return false;
    if (Remaining() < 4) return Fail("the file ends early");
    std::uint32_t u = 0;
    // Assembled as unsigned, lowest byte first, so that no shift runs into a sign bit. The bytes
    // 2C 01 00 00 give 0x2C + 0x100 = 300.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  bool ExpectByte(std::uint8_t want, const Label& what) {
    const std::size_t at = pos_;
    std::uint8_t got = 0;
    if (!Byte(got)) return false;
    if (got == want) return true;
    // Steps back so that the message gives the position where the wrong value starts, not the byte
    // after it. This must happen before Fail, which reads pos_.
    pos_ = at;
    return Fail(what.Text() + " is " + std::to_string(got) + ", expected " + std::to_string(want));
  }
  bool ExpectInt32(std::int32_t want, const Label& what) {
    const std::size_t at = pos_;
    std::int32_t got = 0;
    if (!Int32(got)) return false;
    if (got == want) return true;
    pos_ = at;
    return Fail(what.Text() + " is " + std::to_string(got) + ", expected " + std::to_string(want));
  }
  // A length-prefixed string, checked against the remaining bytes; the view
  // points into the file's bytes.
  bool String(std::string_view& out, const Label& what) {
    if (Failed()) return false;
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    // The loop needs no limit of its own: a fifth byte that passes the check below is at most 7,
    // has no continuation bit and so ends it. The length bytes AC 02 give 0x2C + (2 << 7) = 44 +
    // 256 = 300.
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      // Five groups of 7 bits; the fifth may only carry the top 4 bits of an int32.
      if (i == 4 && b > 0x07) {
        pos_ = at;
        return Fail("the length of " + what.Text() + " does not fit a 32-bit integer");
      }
      length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > 0x7fffffffu) {
      pos_ = at;
      return Fail("the length of " + what.Text() + " is negative");
    }
    if (length > Remaining()) {
      pos_ = at;
      return Fail("the length of " + what.Text() + " (" + std::to_string(length) + ") runs past the end");
    }
    // No copy is made, so the view is good only as long as the file's bytes are.
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  bool ExpectString(std::string_view want, const Label& what) {
    const std::size_t at = pos_;
    std::string_view got;
    if (!String(got, what)) return false;
    if (got == want) return true;
    pos_ = at;
    return Fail(what.Text() + " is not \"" + std::string(want) + "\"");
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Checks the part that full class records share: id, name, member count, member names. N comes
// from the layout table, so the count cannot drift from the names. The results of the single reads
// are dropped because the cursor remembers the first fault.
template <std::size_t N>
bool ClassInfo(Cursor& c, std::int32_t id, std::string_view name, const std::array<std::string_view, N>& members,
               std::string_view label) {
  c.ExpectInt32(id, {"the object id of ", label});
  c.ExpectString(name, {"the class name of ", label});
  c.ExpectInt32(static_cast<std::int32_t>(N), {"the member count of ", label});
  for (std::size_t i = 0; i < N; ++i) c.ExpectString(members[i], {"a member name of ", label});
  return !c.Failed();
}

bool Reference(Cursor& c, std::int32_t id, std::string_view owner, std::string_view member) {
  c.ExpectByte(L::kMemberReference, {"the record type of ", owner, ".", member});
  c.ExpectInt32(id, {"the reference of ", owner, ".", member});
  return !c.Failed();
}

// What a list object says about itself, kept until its ids are read: the four list objects come
// first in the file and their arrays after them.
struct StoredList {
  std::int32_t size = 0;
  std::int32_t modifications = 0;
};

bool ListValues(Cursor& c, std::int32_t arrayId, StoredList& out, std::string_view name, int maxIds) {
  Reference(c, arrayId, name, "_items");
  c.Int32(out.size);
  c.Int32(out.modifications);
  // A value is judged only when it was really read; after a fault the first message has to stand.
  if (!c.Failed() && out.size < 0) return c.Fail("the count of " + std::string(name) + " is negative");
  // A count equal to maxIds is still accepted.
  if (!c.Failed() && out.size > maxIds)
    return c.Fail("the count of " + std::string(name) + " (" + std::to_string(out.size) +
                  ") is more than a profile can hold (" + std::to_string(maxIds) + ")");
  return !c.Failed();
}

// The order is that of the object ids: entry i belongs to firstList + i and firstArray + i. The
// `lists` tables in both readers must keep the same order.
constexpr std::array<std::string_view, L::kListCount> kListNames = {"listHatAva", "listSkinAva", "listGlovesAva",
                                                                   "listTatooAva"};

// Reads the backing array of one list. `stored` must already have passed ListValues, because its
// size decides how much is allocated. `out` is assigned only after the whole array was read.
bool Array(Cursor& c, std::int32_t id, const StoredList& stored, IdList& out, std::string_view name, int maxIds) {
  c.ExpectByte(L::kArraySinglePrimitive, {"the record type of the array of ", name});
  c.ExpectInt32(id, {"the object id of the array of ", name});
  std::int32_t length = 0;
  if (!c.Int32(length)) return false;
  const std::string_view what = name;
  if (length < 0) return c.Fail("the length of the array of " + std::string(what) + " is negative");
  if (length < stored.size) return c.Fail("the array of " + std::string(what) + " is shorter than the list's count");
  // A list's capacity doubles as it fills, so it stays below twice its bound.
  if (length > 2LL * maxIds)
    return c.Fail("the array of " + std::string(what) + " (" + std::to_string(length) +
                  " slots) is longer than a profile can hold");
  c.ExpectByte(L::kInt32, {"the element type of the array of ", name});
  if (c.Failed()) return false;
  // Checked before anything is allocated for it.
  if (static_cast<std::size_t>(length) > c.Remaining() / 4)
    return c.Fail("the array of " + std::string(what) + " runs past the end");
  // Sized by the list's count, not by the array's length, so the unused slots take no memory here.
  std::vector<int> ids(static_cast<std::size_t>(stored.size));
  for (int& id : ids) c.Int32(id);
  // Slots past the count are unused; the writer stores 0 there.
  for (std::int32_t slot = stored.size; slot < length; ++slot) {
    std::int32_t unused = 0;
    c.Int32(unused);
  }
  if (c.Failed()) return false;
  // The stored length and modification count go along with the ids, so that the list keeps more
  // than its contents from the file.
  out = IdList::FromStored(std::move(ids), length, stored.modifications);
  return true;
}

// Most results are ignored on purpose: after a fault the cursor refuses further reads, and the
// final return tells. On false `p` may be half filled, so the caller must discard it. It must
// arrive without a version, as a null record does not clear one.
bool Decode(Cursor& c, PlayInfo& p, int maxIds) {
  MyData& d = p.MyData;
  MyAchievement& a = p.MyAchi;

  c.ExpectByte(L::kSerializedStreamHeader, {"the first record type"});
  c.ExpectInt32(L::kRootId, {"the root id"});
  c.ExpectInt32(-1, {"the header id"});
  c.ExpectInt32(1, {"the major version"});
  c.ExpectInt32(0, {"the minor version"});

  c.ExpectByte(L::kBinaryLibrary, {"the record type of the library"});
  c.ExpectInt32(L::kLibraryId, {"the library id"});
  c.ExpectString(L::kLibraryName, {"the library name"});

  c.ExpectByte(L::kClassWithMembersAndTypes, {"the record type of PlayInfo"});
  ClassInfo(c, L::kRootId, L::kPlayInfoClass, L::kPlayInfoMembers, "PlayInfo");
  c.ExpectByte(L::kClass, {"the kind of PlayInfo.MyData"});
  c.ExpectByte(L::kClass, {"the kind of PlayInfo.MyAchi"});
  c.ExpectString(L::kMyDataClass, {"the class of PlayInfo.MyData"});
  c.ExpectInt32(L::kLibraryId, {"the library of PlayInfo.MyData"});
  c.ExpectString(L::kMyAchievementClass, {"the class of PlayInfo.MyAchi"});
  c.ExpectInt32(L::kLibraryId, {"the library of PlayInfo.MyAchi"});
  c.ExpectInt32(L::kLibraryId, {"the library of PlayInfo"});
  Reference(c, L::kMyDataId, "PlayInfo", "MyData");
  Reference(c, L::kMyAchievementId, "PlayInfo", "MyAchi");

  c.ExpectByte(L::kClassWithMembersAndTypes, {"the record type of MyData"});
  ClassInfo(c, L::kMyDataId, L::kMyDataClass, L::kMyDataMembers, "MyData");
  // The format lists all the member kinds first and then, in a second run, the extra type
  // information. A primitive adds one byte there, a list its type name, and the string kind
  // nothing, hence two loops.
  for (std::size_t i = 0; i < L::kMyDataKinds.size(); ++i)
    c.ExpectByte(L::kMyDataKinds[i], {"the kind of MyData.", L::kMyDataMembers[i]});
  for (std::size_t i = 0; i < L::kMyDataKinds.size(); ++i) {
    if (L::kMyDataKinds[i] == L::kPrimitive) c.ExpectByte(L::kInt32, {"the type of MyData.", L::kMyDataMembers[i]});
    if (L::kMyDataKinds[i] == L::kSystemClass)
      c.ExpectString(L::kListTypeName, {"the type of MyData.", L::kMyDataMembers[i]});
  }
  c.ExpectInt32(L::kLibraryId, {"the library of MyData"});
  // Values are taken as they stand, with no range check; SaveProtection::Load passes the result to
  // its clamp.
  c.Int32(d.gold);
  c.Int32(d.goldVideo);
  c.Int32(d.levelTimer);
  c.Int32(d.levelBody);
  std::uint8_t versionRecord = 0;
  if (!c.Byte(versionRecord)) return false;
  if (versionRecord == L::kBinaryObjectString) {
    std::string_view text;
    c.ExpectInt32(L::kFirstFreeId, {"the object id of MyData.version"});
    if (!c.String(text, {"MyData.version"})) return false;
    d.version = std::string(text);
  } else if (versionRecord != L::kObjectNull) {
    return c.Fail("MyData.version is neither a string nor null");
  }
  // The version string takes an id of its own, which shifts all that follow. With it the lists are
  // 6 to 9 and the arrays 10 to 13; without it they are 5 to 8 and 9 to 12.
  const std::int32_t firstList = L::kFirstFreeId + (d.version ? 1 : 0);
  const std::int32_t firstArray = firstList + L::kListCount;
  for (int i = 0; i < L::kListCount; ++i) Reference(c, firstList + i, "MyData", kListNames[i]);
  c.Int32(d.selectHat);
  c.Int32(d.selectSkin);
  c.Int32(d.selectGloves);
  c.Int32(d.selectTatoo);
  c.Int32(d.selectColor);
  c.Int32(d.currentDay);

  c.ExpectByte(L::kClassWithMembersAndTypes, {"the record type of MyAchievement"});
  ClassInfo(c, L::kMyAchievementId, L::kMyAchievementClass, L::kMyAchievementMembers, "MyAchievement");
  for (std::string_view m : L::kMyAchievementMembers) c.ExpectByte(L::kPrimitive, {"the kind of MyAchievement.", m});
  for (std::string_view m : L::kMyAchievementMembers) c.ExpectByte(L::kInt32, {"the type of MyAchievement.", m});
  c.ExpectInt32(L::kLibraryId, {"the library of MyAchievement"});
  c.Int32(a.highScore);
  c.Int32(a.gold);
  c.Int32(a.playTime);
  c.Int32(a.watchVideo);
  c.Int32(a.dead);

  std::array<StoredList, L::kListCount> stored;
  // Only the first list spells out its class. The other three name its object id as the source of
  // their metadata, which is why firstList is expected again in each of them.
  c.ExpectByte(L::kSystemClassWithMembersAndTypes, {"the record type of ", kListNames[0]});
  ClassInfo(c, firstList, L::kListTypeName, L::kListMembers, kListNames[0]);
  for (std::size_t i = 0; i < L::kListKinds.size(); ++i)
    c.ExpectByte(L::kListKinds[i], {"the kind of the list member ", L::kListMembers[i]});
  for (std::string_view m : L::kListMembers) c.ExpectByte(L::kInt32, {"the type of the list member ", m});
  ListValues(c, firstArray, stored[0], kListNames[0], maxIds);
  for (int i = 1; i < L::kListCount; ++i) {
    c.ExpectByte(L::kClassWithId, {"the record type of ", kListNames[i]});
    c.ExpectInt32(firstList + i, {"the object id of ", kListNames[i]});
    c.ExpectInt32(firstList, {"the metadata id of ", kListNames[i]});
    ListValues(c, firstArray + i, stored[i], kListNames[i], maxIds);
  }

  const std::array<IdList*, L::kListCount> lists = {&d.listHatAva, &d.listSkinAva, &d.listGlovesAva,
                                                    &d.listTatooAva};
  // Stops at the first array that fails, since the start of the next one is known only after this
  // one was read to its end.
  for (int i = 0; i < L::kListCount; ++i)
    if (!Array(c, firstArray + i, stored[i], *lists[i], kListNames[i], maxIds)) return false;

  c.ExpectByte(L::kMessageEnd, {"the record type of the message end"});
  // A file with anything after the end record is refused, even though all its values were read.
  if (!c.Failed() && !c.AtEnd()) return c.Fail("bytes follow the message end");
  return !c.Failed();
}

// Little-endian 32-bit integers read from bytes, as an iterator over ids.
struct Int32s {
  using iterator_category = std::forward_iterator_tag;
  using value_type = int;
  using difference_type = std::ptrdiff_t;
  using pointer = const int*;
  using reference = int;
  // Four bytes must be readable here before the iterator is dereferenced; the callers check that
  // first.
  const std::uint8_t* p;
  // Built byte by byte, so neither the alignment of the address nor the byte order of the machine
  // matters. It returns a value, as there is no int in memory to refer to.
  int operator*() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }
  Int32s& operator++() {
    p += 4;
    return *this;
  }
  Int32s operator++(int) {
    Int32s was = *this;
    p += 4;
    return was;
  }
  // Counts ids, not bytes: 40 bytes apart is 10. Both iterators must lie a whole number of ids
  // apart in the same array.
  difference_type operator-(const Int32s& o) const { return (p - o.p) / 4; }
  bool operator==(const Int32s& o) const { return p == o.p; }
};

// The save file as the writer makes it, read in one pass: the parts that
// hold no value compared whole against the writer's own bytes, the values
// taken as they come. False for anything else (the record-by-record reader
// then finds and names the fault); `into` may then be partly changed.
class QuickReader {
 public:
  QuickReader(std::span<const std::uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // `into` may be a profile already in use, so each field is overwritten and the version is set or
  // cleared explicitly.
  bool Read(PlayInfo& into, int maxIds) {
    const SaveFileConstants& constant = ConstantParts();
    const std::vector<std::uint8_t>& head = constant.head;
    const std::vector<std::uint8_t>& achievement = constant.achievement;
    const std::vector<std::uint8_t>& listMeta = constant.listMeta;
    MyData& d = into.MyData;
    MyAchievement& a = into.MyAchi;
    // The head covers everything before the first value, so this one comparison replaces the many
    // single checks that Decode makes there.
    if (!Same(head)) return false;
    if (!Int(d.gold) || !Int(d.goldVideo) || !Int(d.levelTimer) || !Int(d.levelBody)) return false;
    std::uint8_t record = 0;
    if (!Byte(record)) return false;
    if (record == L::kBinaryObjectString) {
      std::int32_t id = 0;
      std::string_view text;
      if (!Int(id) || id != L::kFirstFreeId || !String(text)) return false;
      // Assigning to a string that is already there can reuse its storage, where emplace would
      // build a new one.
      if (d.version)
        d.version->assign(text);
      else
        d.version.emplace(text);
    } else if (record == L::kObjectNull) {
      // Needed beyond the value itself: the ids computed below depend on whether d.version is set,
      // so an old text left here would shift them all by one.
      d.version.reset();
    } else {
      return false;
    }
    const std::int32_t firstList = L::kFirstFreeId + (d.version ? 1 : 0);
    const std::int32_t firstArray = firstList + L::kListCount;
    for (int i = 0; i < L::kListCount; ++i)
      if (!Reference(firstList + i)) return false;
    if (!Int(d.selectHat) || !Int(d.selectSkin) || !Int(d.selectGloves) || !Int(d.selectTatoo) ||
        !Int(d.selectColor) || !Int(d.currentDay))
      return false;
    if (!Same(achievement)) return false;
    if (!Int(a.highScore) || !Int(a.gold) || !Int(a.playTime) || !Int(a.watchVideo) || !Int(a.dead)) return false;

    std::int32_t count[L::kListCount], modifications[L::kListCount];
    std::int32_t id = 0;
    // The id of the first list varies with the version, so it is read apart from the constant
    // metadata that follows it.
    if (!Expect(L::kSystemClassWithMembersAndTypes) || !Int(id) || id != firstList || !Same(listMeta)) return false;
    for (int i = 0; i < L::kListCount; ++i) {
      if (i > 0) {
        std::int32_t meta = 0;
        if (!Expect(L::kClassWithId) || !Int(id) || id != firstList + i || !Int(meta) || meta != firstList) return false;
      }
      if (!Reference(firstArray + i) || !Int(count[i]) || !Int(modifications[i])) return false;
      // The bounds hold before the count is used as a pointer offset further down.
      if (count[i] < 0 || count[i] > maxIds) return false;
    }
    IdList* lists[L::kListCount] = {&d.listHatAva, &d.listSkinAva, &d.listGlovesAva, &d.listTatooAva};
    for (int i = 0; i < L::kListCount; ++i) {
      std::int32_t length = 0;
      if (!Expect(L::kArraySinglePrimitive) || !Int(id) || id != firstArray + i || !Int(length) ||
          !Expect(L::kInt32))
        return false;
      // With length at least count and room for length slots, the range of ids handed over below
      // stays inside the bytes.
      if (length < count[i] || length > 2LL * maxIds || static_cast<std::size_t>(end_ - p_) / 4 < static_cast<std::size_t>(length))
        return false;
      // Only the counted ids are copied, but the position moves past every slot. With a count of 3
      // and a length of 4, 12 bytes are taken and p_ advances by 16.
      lists[i]->AssignStored(Int32s{p_}, Int32s{p_ + 4 * count[i]}, length, modifications[i]);
      p_ += 4 * static_cast<std::size_t>(length);
    }
    return Expect(L::kMessageEnd) && p_ == end_;
  }

 private:
  // The size is tested before the comparison, so memcmp stays within the bytes. The position moves
  // only on a match.
  bool Same(const std::vector<std::uint8_t>& want) {
    if (static_cast<std::size_t>(end_ - p_) < want.size() || std::memcmp(p_, want.data(), want.size()) != 0) return false;
    p_ += want.size();
    return true;
  }
  bool Byte(std::uint8_t& out) {
    if (p_ == end_) return false;
    out = *p_++;
    return true;
  }
  bool Expect(std::uint8_t want) {
    std::uint8_t got = 0;
    return Byte(got) && got == want;
  }
  bool Int(std::int32_t& out) {
    if (end_ - p_ < 4) return false;
    out = *Int32s{p_};
    p_ += 4;
    return true;
  }
  bool Reference(std::int32_t id) {
    std::int32_t got = 0;
    return Expect(L::kMemberReference) && Int(got) && got == id;
  }
  // A length-prefixed string of at most four length bytes (the reader
  // proper handles the rest).
  bool String(std::string_view& out) {
    // Four groups of 7 bits reach 268,435,455, far above kMaxFileBytes. A length written with five
    // bytes returns false and is left to Cursor::String.
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) {
        if (length > static_cast<std::size_t>(end_ - p_)) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return true;
      }
    }
    return false;
  }

  // The next unread byte. It never passes end_, because each advance is preceded by a check of
  // what is left.
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace

// On false `into` may hold values from the quick attempt, so a caller must not go on using it.
// `error` may be null and is written only on failure.
bool DecodeProfileInto(std::span<const std::uint8_t> bytes, PlayInfo& into, std::string* error, int maxListIds) {
  if (QuickReader(bytes).Read(into, maxListIds)) return true;
  Cursor cursor(bytes);
  // The second attempt fills a profile of its own, so nothing the quick one left in `into` can mix
  // with its result.
  PlayInfo profile;
  if (Decode(cursor, profile, maxListIds)) {
    into = std::move(profile);
    return true;
  }
  if (error) *error = cursor.TakeError();
  return false;
}

// The half-read profile of a failed attempt stays local, so the caller gets either a complete
// profile or none.
std::optional<PlayInfo> DecodeProfile(std::span<const std::uint8_t> bytes, std::string* error, int maxListIds) {
  PlayInfo profile;
  if (DecodeProfileInto(bytes, profile, error, maxListIds)) return profile;
  return std::nullopt;
}

}  // namespace data
