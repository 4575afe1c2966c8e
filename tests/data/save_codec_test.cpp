// Encoding and decoding the save file allocate nothing once their buffers
// are warm, and give back exactly the profile (a one-pass read of the
// writer's own layout, the record-by-record reader behind it).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "data/play_info.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "support/alloc_counter.h"

namespace {

data::PlayInfo Profile(int variant) {
  data::PlayInfo p = data::PlayInfo::Fresh();
  data::MyData& d = p.MyData;
  switch (variant) {
    case 0: break;  // fresh: no version text
    case 1:
      d.version = "0.1.0";
      d.gold = 1840;
      for (int id : {3, 5, 8, 13, 2, 9}) d.listHatAva.Add(id);  // capacity 8
      d.listTatooAva.Add(2);
      p.MyAchi = {212, 7, 0, 3, 143};
      break;
    case 2:
      // A version text longer than 127 bytes: two length bytes.
      d.version = std::string(200, 'v');
      for (int id = 1; id < 40; ++id) d.listSkinAva.Add(id);
      d.selectColor = -3;
      break;
  }
  return p;
}

TEST(SaveCodec, EncodeAndDecodeAllocateNothingOnceWarm) {
  for (int variant = 0; variant < 3; ++variant) {
    const data::PlayInfo profile = Profile(variant);
    std::vector<std::uint8_t> buffer;
    data::EncodeProfile(profile, buffer);
    data::PlayInfo back;
    ASSERT_TRUE(data::DecodeProfileInto(buffer, back)) << variant;
    ASSERT_EQ(back, profile) << variant;
    for (int i = 0; i < 3; ++i) {
      testing_support::AllocationScope encode;
      data::EncodeProfile(profile, buffer);
      EXPECT_EQ(encode.Count(), 0u) << variant;
      testing_support::AllocationScope decode;
      ASSERT_TRUE(data::DecodeProfileInto(buffer, back)) << variant;
      EXPECT_EQ(decode.Count(), 0u) << variant;
      EXPECT_EQ(back, profile) << variant;
    }
    // The buffered encoding is byte for byte the one-off one.
    EXPECT_EQ(buffer, data::EncodeProfile(profile)) << variant;
  }
}

TEST(SaveCodec, DecodingIntoAProfileReplacesAllOfIt) {
  // What the target held before (a version, longer lists) leaves no trace.
  data::PlayInfo into = Profile(2);
  const data::PlayInfo fresh = Profile(0);
  ASSERT_TRUE(data::DecodeProfileInto(data::EncodeProfile(fresh), into));
  EXPECT_EQ(into, fresh);
  EXPECT_FALSE(into.MyData.version.has_value());
}

TEST(SaveCodec, AFileTheOnePassReadRefusesIsStillJudgedRecordByRecord) {
  std::vector<std::uint8_t> bytes = data::EncodeProfile(Profile(1));
  // The version's length written with a redundant continuation byte: the
  // same text, an unusual encoding the record reader takes.
  const std::string version = "0.1.0";
  const auto at = std::search(bytes.begin(), bytes.end(), version.begin(), version.end());
  ASSERT_NE(at, bytes.end());
  const auto lengthAt = at - 1;
  ASSERT_EQ(*lengthAt, version.size());
  *lengthAt = static_cast<std::uint8_t>(0x80 | version.size());
  bytes.insert(lengthAt + 1, 0x00);
  std::string error;
  data::PlayInfo back;
  EXPECT_TRUE(data::DecodeProfileInto(bytes, back, &error)) << error;
  EXPECT_EQ(back, Profile(1));
  // A damaged file is refused with the record reader's message.
  bytes[3] ^= 0x40;
  EXPECT_FALSE(data::DecodeProfileInto(bytes, back, &error));
  EXPECT_NE(error.find("root id"), std::string::npos) << error;
}

}  // namespace
