// The save file's bytes: the golden fresh profile derived by hand from the
// layout, object ids with and without a version text, list capacity growth,
// round trips, and the reader's refusal of every damaged variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/play_info.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "data_damage.h"
#include "support/alloc_counter.h"

namespace {

using data::DecodeProfile;
using data::EncodeProfile;
using data::IdList;
using data::PlayInfo;
using Bytes = std::vector<std::uint8_t>;

// Builds expected bytes by hand. Strings are written as their length byte
// (given explicitly, all shorter than 128) followed by the text.
class Expect {
 public:
  Expect& Raw(std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  // Little-endian 32-bit integer.
  Expect& I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return Raw({static_cast<int>(u & 0xff), static_cast<int>((u >> 8) & 0xff), static_cast<int>((u >> 16) & 0xff),
                static_cast<int>(u >> 24)});
  }
  Expect& Str(int lengthByte, std::string_view text) {
    EXPECT_EQ(static_cast<std::size_t>(lengthByte), text.size()) << "hand-written length of \"" << text << "\"";
    out.push_back(static_cast<std::uint8_t>(lengthByte));
    out.insert(out.end(), text.begin(), text.end());
    return *this;
  }
  Bytes out;
};

constexpr std::string_view kLibrary = "KnockoutTower, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The fresh profile, written once with a null version (lists 5-8, arrays
// 9-12) and once with the version text "0.1.0" (string 5, lists 6-9, arrays 10-13).
Bytes GoldenFresh(bool withVersion) {
  Expect e;
  // 1. stream header: record 0, root id 1, header id -1, version 1.0
  e.Raw({0x00}).I32(1).I32(-1).I32(1).I32(0);
  // 2. library: record 12, id 2, display name of the profile's assembly
  e.Raw({0x0C}).I32(2).Str(0x44, kLibrary);
  // 3. PlayInfo: record 5, id 1, 2 members, both kind 4 (class) in library 2
  e.Raw({0x05}).I32(1).Str(8, "PlayInfo").I32(2).Str(6, "MyData").Str(6, "MyAchi");
  e.Raw({0x04, 0x04}).Str(6, "MyData").I32(2).Str(13, "MyAchievement").I32(2);
  e.I32(2);                    // library id
  e.Raw({0x09}).I32(3);        // MyData -> object 3
  e.Raw({0x09}).I32(4);        // MyAchi -> object 4
  // 4. MyData: record 5, id 3, 15 members
  e.Raw({0x05}).I32(3).Str(6, "MyData").I32(15);
  e.Str(4, "gold").Str(9, "goldVideo").Str(10, "levelTimer").Str(9, "levelBody").Str(7, "version");
  e.Str(10, "listHatAva").Str(11, "listSkinAva").Str(13, "listGlovesAva").Str(12, "listTatooAva");
  e.Str(9, "selectHat").Str(10, "selectSkin").Str(12, "selectGloves").Str(11, "selectTatoo");
  e.Str(11, "selectColor").Str(10, "currentDay");
  //    kinds: 4 primitives, string, 4 system classes, 6 primitives
  e.Raw({0, 0, 0, 0, 1, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0});
  //    extra type info in member order: int32 x4, nothing for the string,
  //    the list type name x4, int32 x6
  e.Raw({8, 8, 8, 8});
  for (int i = 0; i < 4; ++i) e.Str(0x7E, kIntList);
  e.Raw({8, 8, 8, 8, 8, 8});
  e.I32(2);                    // library id
  e.I32(0).I32(0).I32(0).I32(0);  // gold, goldVideo, levelTimer, levelBody
  if (withVersion)
    e.Raw({0x06}).I32(5).Str(5, "0.1.0");  // version: string object 5
  else
    e.Raw({0x0A});                          // version: null object
  const int firstList = withVersion ? 6 : 5;
  for (int i = 0; i < 4; ++i) e.Raw({0x09}).I32(firstList + i);  // the four lists by reference
  e.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);                     // selections, currentDay
  // 5. MyAchievement: record 5, id 4, 5 int32 members, all 0
  e.Raw({0x05}).I32(4).Str(13, "MyAchievement").I32(5);
  e.Str(9, "highScore").Str(4, "gold").Str(8, "playTime").Str(10, "watchVideo").Str(4, "dead");
  e.Raw({0, 0, 0, 0, 0}).Raw({8, 8, 8, 8, 8}).I32(2);
  e.I32(0).I32(0).I32(0).I32(0).I32(0);
  // 6. listHatAva: record 4 (system class), the list type with its metadata
  const int firstArray = firstList + 4;
  e.Raw({0x04}).I32(firstList).Str(0x7E, kIntList).I32(3).Str(6, "_items").Str(5, "_size").Str(8, "_version");
  e.Raw({7, 0, 0}).Raw({8, 8, 8});
  e.Raw({0x09}).I32(firstArray).I32(1).I32(1);  // array ref, count 1, modified once
  // 7-9. listSkinAva, listGlovesAva, listTatooAva: record 1, metadata of the first list
  for (int i = 1; i < 4; ++i) e.Raw({0x01}).I32(firstList + i).I32(firstList).Raw({0x09}).I32(firstArray + i).I32(1).I32(1);
  // 10-13. backing arrays: record 15, capacity 4, int32, {0, 0, 0, 0}
  for (int i = 0; i < 4; ++i) e.Raw({0x0F}).I32(firstArray + i).I32(4).Raw({8}).I32(0).I32(0).I32(0).I32(0);
  // 14. message end
  e.Raw({0x0B});
  return e.out;
}

PlayInfo Versioned(std::string version) {
  PlayInfo p = PlayInfo::Fresh();
  p.MyData.version = std::move(version);
  return p;
}

TEST(SaveFileTest, FreshProfileMatchesTheHandDerivedBytes) {
  const Bytes golden = GoldenFresh(false);
  EXPECT_EQ(EncodeProfile(PlayInfo::Fresh()), golden);
  auto back = DecodeProfile(golden);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, PlayInfo::Fresh());
  EXPECT_FALSE(back->MyData.version.has_value());
}

TEST(SaveFileTest, VersionTextTakesId5AndShiftsTheLists) {
  const Bytes golden = GoldenFresh(true);
  EXPECT_EQ(EncodeProfile(Versioned("0.1.0")), golden);
  auto back = DecodeProfile(golden);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MyData.version, "0.1.0");
}

TEST(SaveFileTest, OwnedListCapacityGrowsFourEightSixteen) {
  IdList list;
  EXPECT_EQ(list.Capacity(), 0);
  const struct {
    int count, capacity;
  } steps[] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}};
  int added = 0;
  for (const auto& step : steps) {
    while (added < step.count) list.Add(added++);
    EXPECT_EQ(list.Count(), step.count);
    EXPECT_EQ(list.Capacity(), step.capacity) << "after " << step.count << " ids";
    EXPECT_EQ(list.Modifications(), step.count);
  }
}

TEST(SaveFileTest, FifthOwnedIdStoresAnArrayOfEight) {
  PlayInfo p = PlayInfo::Fresh();
  for (int id : {1, 2, 3, 4}) p.MyData.listHatAva.Add(id);
  const Bytes bytes = EncodeProfile(p);

  // The first backing array sits before three arrays of capacity 4 (26 bytes
  // each) and the message end.
  Expect hatArray;
  hatArray.Raw({0x0F}).I32(9).I32(8).Raw({8});
  for (int v : {0, 1, 2, 3, 4, 0, 0, 0}) hatArray.I32(v);
  const std::size_t at = bytes.size() - 1 - 3 * 26 - hatArray.out.size();
  EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + hatArray.out.size())),
            hatArray.out);

  // Its list record carries count 5 and 5 modifications.
  Expect hatList;
  hatList.Raw({0x09}).I32(9).I32(5).I32(5).Raw({0x01}).I32(6);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), hatList.out.begin(), hatList.out.end()), bytes.end());

  auto back = DecodeProfile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MyData.listHatAva.Capacity(), 8);
  EXPECT_EQ(back->MyData.listHatAva.Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SaveFileTest, EveryFieldAndModificationCountRoundTrips) {
  PlayInfo p;
  data::MyData& d = p.MyData;
  d.gold = 1234;
  d.goldVideo = 17;
  d.levelTimer = 5;
  d.levelBody = 3;
  d.version = "2.7.1-é";  // non-ASCII: the string is UTF-8 bytes with a byte count
  // Lists of different lengths, one empty (capacity 0), one loaded with a
  // modification count that is not its length.
  for (int id : {0, 4, 13, 2, 7}) d.listHatAva.Add(id);
  for (int id = 0; id < 17; ++id) d.listSkinAva.Add(id * 3);
  d.listTatooAva = IdList::FromStored({0, 9}, 16, 123456);
  d.selectHat = 13;
  d.selectSkin = -2;
  d.selectGloves = 99;
  d.selectTatoo = 9;
  d.selectColor = 42;
  d.currentDay = 8;
  p.MyAchi = {987, -5, 3600, 12, 77};

  auto back = DecodeProfile(EncodeProfile(p));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);
  EXPECT_EQ(back->MyData.listGlovesAva.Capacity(), 0);
  EXPECT_EQ(back->MyData.listSkinAva.Capacity(), 32);
  EXPECT_EQ(back->MyData.listTatooAva.Modifications(), 123456);
  EXPECT_EQ(back->MyAchi.gold, -5);
  EXPECT_EQ(EncodeProfile(*back), EncodeProfile(p));
}

TEST(SaveFileTest, ReencodingIntoTheSameBufferAllocatesNothing) {
  PlayInfo p = Versioned("0.1.0");
  for (int id : {1, 2, 3, 4, 5}) p.MyData.listHatAva.Add(id);
  Bytes buffer;
  EncodeProfile(p, buffer);
  p.MyData.gold = 99;
  testing_support::AllocationScope scope;
  EncodeProfile(p, buffer);
  EXPECT_EQ(scope.Count(), 0u);
}

// ---------------------------------------------------------------- damage

// Position of the only occurrence of `pattern`; fails the test if it is not unique.
std::size_t Unique(const Bytes& bytes, const Bytes& pattern) {
  auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end()) << "pattern not found";
  if (it == bytes.end()) return 0;
  EXPECT_EQ(std::search(it + 1, bytes.end(), pattern.begin(), pattern.end()), bytes.end()) << "pattern not unique";
  return static_cast<std::size_t>(it - bytes.begin());
}
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes Le(std::initializer_list<int> prefix, std::int32_t v) {
  Expect e;
  e.Raw(prefix).I32(v);
  return e.out;
}

struct Mutation {
  const char* what;
  std::function<void(Bytes&)> apply;
};

// Alterations of a profile written with a version text and a grown hat list,
// one per record and per kind of field: each must make the file unreadable.
std::vector<Mutation> Mutations() {
  auto set = [](std::function<std::size_t(const Bytes&)> where, int value) {
    return [=](Bytes& b) { b[where(b)] = static_cast<std::uint8_t>(value); };
  };
  auto at = [](Bytes pattern, std::size_t offset = 0) {
    return [=](const Bytes& b) { return Unique(b, pattern) + offset; };
  };
  const Bytes myAchRecord = Le({0x05}, 4);  // record 5, object id 4
  const Bytes listRecord = Le({0x04}, 6);   // record 4, object id 6
  return {
      {"empty file", [](Bytes& b) { b.clear(); }},
      {"header record type", set([](const Bytes&) { return 0; }, 0x01)},
      {"root id", set([](const Bytes&) { return 1; }, 0x02)},
      {"header id", set([](const Bytes&) { return 5; }, 0x00)},
      {"major version", set([](const Bytes&) { return 9; }, 0x02)},
      {"minor version", set([](const Bytes&) { return 13; }, 0x01)},
      {"library record type", set([](const Bytes&) { return 17; }, 0x0D)},
      {"library id", set([](const Bytes&) { return 18; }, 0x07)},
      {"library name", set(at(Text("KnockoutTower")), 'k')},
      {"library name length", set([](const Bytes&) { return 22; }, 0x43)},
      {"PlayInfo record type", set(at(Le({0x05}, 1)), 0x04)},
      {"PlayInfo class name", set(at(Text("PlayInfo")), 'p')},
      {"PlayInfo member count", set(at(Text("PlayInfo"), 8), 3)},
      {"PlayInfo member name", set(at(Text("MyAchi\x04")), 'm')},
      {"PlayInfo member kind", set(at(Text("MyAchi\x04"), 6), 0x02)},
      {"PlayInfo type of MyAchi", set(at(Text("MyAchievement\x02")), 'm')},
      {"PlayInfo reference to MyData", set(at(Le({0x09}, 3), 1), 4)},
      {"PlayInfo reference record", set(at(Le({0x09}, 4)), 0x0A)},
      {"MyData record type", set(at(Le({0x05}, 3)), 0x01)},
      {"MyData object id", set(at(Le({0x05}, 3), 1), 9)},
      {"MyData member count", set(at(Text("\x06MyData\x0F"), 7), 7)},
      {"MyData member name", set(at(Text("goldVideo")), 'G')},
      {"MyData kind of version", set(at(Bytes{0, 0, 0, 0, 1, 3, 3, 3, 3}, 4), 0)},
      {"MyData kind of a list", set(at(Bytes{0, 0, 0, 0, 1, 3, 3, 3, 3}, 6), 4)},
      {"MyData primitive type", set(at(Bytes{1, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 8}, 11), 9)},
      {"MyData list type name", set(at(Bytes{1, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 0x7E, 'S'}, 16), 's')},
      {"MyData version record", set(at(Le({0x06}, 5)), 0x0C)},
      {"MyData version id", set(at(Le({0x06}, 5), 1), 7)},
      {"MyData version length", set(at(Le({0x06}, 5), 5), 0x7F)},
      {"MyData list reference", set(at(Le({0x09}, 8), 1), 5)},
      {"MyAchievement record type", set(at(myAchRecord), 0x04)},
      {"MyAchievement class name", set(at(Text("\x0DMyAchievement\x05"), 1), 'X')},
      {"MyAchievement member name", set(at(Text("watchVideo")), 'W')},
      {"MyAchievement kind", set(at(Text("dead"), 4), 1)},
      {"MyAchievement primitive type", set(at(Bytes{0, 0, 0, 0, 0, 8, 8, 8, 8, 8}, 5), 7)},
      {"list record type", set(at(listRecord), 0x05)},
      {"list object id", set(at(listRecord, 1), 5)},
      {"list type name", set(at(listRecord, 6), 'T')},
      {"list member name", set(at(Text("_size")), 'x')},
      {"list member kind", set(at(Text("_version\x07"), 8), 0x08)},
      {"list count above the capacity", set(at(Le({0x09}, 10), 5), 9)},
      {"list count negative", set(at(Le({0x09}, 10), 8), 0xFF)},
      {"second list record type", set(at(Le({0x01}, 7)), 0x02)},
      {"second list metadata id", set(at(Le({0x01}, 7), 5), 7)},
      {"fourth list object id", set(at(Le({0x01}, 9), 1), 8)},
      {"array record type", set(at(Le({0x0F}, 10)), 0x10)},
      {"array object id", set(at(Le({0x0F}, 11), 1), 12)},
      {"array length shorter", set(at(Le({0x0F}, 10), 5), 7)},
      {"array length huge", [](Bytes& b) {
         const std::size_t p = Unique(b, Le({0x0F}, 12)) + 5;
         b[p] = 0xFF, b[p + 1] = 0xFF, b[p + 2] = 0xFF, b[p + 3] = 0x7F;
       }},
      {"array length negative", set(at(Le({0x0F}, 13), 8), 0x80)},
      {"array element type", set(at(Le({0x0F}, 13), 9), 0x07)},
      {"message end", [](Bytes& b) { b.back() = 0x0C; }},
      {"bytes after the message end", [](Bytes& b) { b.push_back(0x00); }},
      {"missing MyAchi (null instead of a reference)",
       [](Bytes& b) {
         const std::size_t p = Unique(b, Le({0x09}, 4));
         b.erase(b.begin() + static_cast<long>(p) + 1, b.begin() + static_cast<long>(p) + 5);
         b[p] = 0x0A;
       }},
      {"string length without an end", [](Bytes& b) {
         const std::size_t p = Unique(b, Le({0x06}, 5)) + 5;
         for (int i = 0; i < 5; ++i) b[p + static_cast<std::size_t>(i)] = 0xFF;
       }},
  };
}

Bytes Sample() {
  PlayInfo p = Versioned("0.1.0");
  for (int id : {1, 2, 3, 4}) p.MyData.listHatAva.Add(id);  // hat array of 8
  p.MyData.gold = 300;
  return EncodeProfile(p);
}

TEST(SaveFileTest, EveryTruncationIsRefused) {
  const Bytes whole = Sample();
  ASSERT_TRUE(DecodeProfile(whole));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
    std::string error;
    EXPECT_FALSE(DecodeProfile(cut, &error)) << "cut to " << length << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

TEST(SaveFileTest, EveryAlteredRecordIsRefusedWithItsPlace) {
  const Bytes whole = Sample();
  for (const Mutation& m : Mutations()) {
    Bytes bytes = whole;
    m.apply(bytes);
    ASSERT_NE(bytes, whole) << m.what << ": the mutation changed nothing";
    std::string error;
    EXPECT_FALSE(DecodeProfile(bytes, &error)) << m.what;
    EXPECT_EQ(error.rfind("byte ", 0), 0u) << m.what << ": " << error;
  }
}

TEST(SaveFileTest, ErrorNamesTheFaultAndItsOffset) {
  Bytes bytes = Sample();
  bytes[Unique(bytes, Text("goldVideo"))] = 'G';
  std::string error;
  ASSERT_FALSE(DecodeProfile(bytes, &error));
  EXPECT_NE(error.find("a member name of MyData is not \"goldVideo\""), std::string::npos) << error;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> data_test::DamagedSaveFiles() {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  const Bytes whole = Sample();
  for (const Mutation& m : Mutations()) {
    Bytes bytes = whole;
    m.apply(bytes);
    files.emplace_back(m.what, std::move(bytes));
  }
  for (std::size_t length : {std::size_t{1}, std::size_t{17}, whole.size() / 2, whole.size() - 1})
    files.emplace_back("cut to " + std::to_string(length) + " bytes",
                       Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
  return files;
}
