// The layout of the save file "kzyumy0u": one MS-NRBF message (the published
// .NET binary format for object graphs) whose root is the PlayInfo. Writer and
// reader share these constants so that they can never disagree.
//
// Records, in order (object ids in brackets; V = 1 when `version` holds a text):
//   stream header (root 1) · library [2] · PlayInfo [1] · MyData [3] (with the
//   version string [5] inline when there is one) · MyAchievement [4] ·
//   listHatAva [5+V] with full metadata · listSkinAva, listGlovesAva,
//   listTatooAva [6+V .. 8+V] reusing it · the four backing arrays
//   [9+V .. 12+V] · message end.
// Integers are little-endian; strings are a 7-bit variable-length byte count
// followed by UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace data::save_layout {

// MS-NRBF record types.
enum Record : std::uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};

// MS-NRBF member type kinds.
enum Kind : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7 };

// MS-NRBF primitive type of a 32-bit signed integer.
inline constexpr std::uint8_t kInt32 = 8;

// The assembly that defines the profile classes, as .NET displays it.
inline constexpr std::string_view kLibraryName = "KnockoutTower, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// .NET's own full name of a generic list of 32-bit integers, so that a
// standard reader binds the owned lists to its List<int>.
inline constexpr std::string_view kListTypeName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;
inline constexpr std::int32_t kMyDataId = 3;
inline constexpr std::int32_t kMyAchievementId = 4;
// Id of the version string or, without one, of the first list.
inline constexpr std::int32_t kFirstFreeId = 5;
inline constexpr int kListCount = 4;
// The fewest ids an owned list may hold before the file counts as damaged: far
// above the items of any kind in the catalogue (14 hats), so that a later
// catalogue has room. Readers that know the catalogue may allow more.
inline constexpr int kMinListBound = 256;
// A save file larger than this is damaged without being read: a profile with
// every list at its bound is about 9 KB.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

inline constexpr std::string_view kPlayInfoClass = "PlayInfo";
inline constexpr std::array<std::string_view, 2> kPlayInfoMembers = {"MyData", "MyAchi"};
inline constexpr std::string_view kMyDataClass = "MyData";
inline constexpr std::string_view kMyAchievementClass = "MyAchievement";

inline constexpr std::array<std::string_view, 15> kMyDataMembers = {
    "gold",          "goldVideo",    "levelTimer", "levelBody",  "version",
    "listHatAva",    "listSkinAva",  "listGlovesAva", "listTatooAva", "selectHat",
    "selectSkin",    "selectGloves", "selectTatoo",   "selectColor",  "currentDay"};
inline constexpr std::array<Kind, 15> kMyDataKinds = {kPrimitive,   kPrimitive,   kPrimitive,   kPrimitive,  kString,
                                                      kSystemClass, kSystemClass, kSystemClass, kSystemClass, kPrimitive,
                                                      kPrimitive,   kPrimitive,   kPrimitive,   kPrimitive,  kPrimitive};

inline constexpr std::array<std::string_view, 5> kMyAchievementMembers = {"highScore", "gold", "playTime",
                                                                          "watchVideo", "dead"};

inline constexpr std::array<std::string_view, 3> kListMembers = {"_items", "_size", "_version"};
inline constexpr std::array<Kind, 3> kListKinds = {kPrimitiveArray, kPrimitive, kPrimitive};

}  // namespace data::save_layout
