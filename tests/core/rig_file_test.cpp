// The boxer's rig file: the game's own loads without a complaint, and every
// wrong entry is reported with the file, the entry and the field while the
// rest of the rig still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/boxer/boxer_rig.h"
#include "core/boxer/rig_file.h"
#include "engine/platform/log.h"
#include "support/hostile_asset.h"

namespace {

using engine::log::Level;

// Joins the captured messages, one to a line, so a failed check can print what was really logged.
std::string Lines(const engine::log::Capture& log) {
  std::string all;
  for (const auto& line : log.Lines()) all += line.text + "\n";
  return all;
}

// A rig of one part "body" with `fields` added to it, and one anchor.
std::string RigWith(const std::string& fields) {
  // The text of fields goes in right after the closing bracket of spriteSize, so it must be empty
  // or begin with a comma. The part already has an order of 10, a rotation of 0 and a pivot; a
  // case that names one of them again leaves the key in the text twice.
  return R"({"parts": [{"name": "body", "parent": "", "position": [0, 0.76], "rotation": 0, "pivot": [0.5, 0.1],
              "order": 10, "spriteSize": [0.96, 0.92])" +
         fields + R"(}], "anchors": [{"name": "hat", "parent": "body", "position": [0, 1.2], "order": 14}]})";
}

TEST(RigFile, TheGamesRigLoadsCleanlyWithEveryPartAndAnchor) {
  // Opened from the source tree and handed over as text, so this test covers the reader alone,
  // without the asset lookup that LoadRigFile goes through.
  std::ifstream in(std::filesystem::path(KO_SOURCE_DIR) / "assets" / "rig" / "boxer.json");
  ASSERT_TRUE(in) << "assets/rig/boxer.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  // The capture must exist before the read, or messages logged by the read would be missed.
  engine::log::Capture log;
  core::RigFile rig;
  ASSERT_TRUE(core::ReadRigText("rig/boxer.json", text.str(), rig));
  EXPECT_TRUE(log.Lines().empty()) << Lines(log);
  // Sets make the comparison independent of the order in the file, and it fails for a missing part
  // as well as for one too many.
  std::set<std::string> parts, expected(core::kBoxerParts.begin(), core::kBoxerParts.end());
  for (const core::RigPart& p : rig.parts) parts.insert(p.name);
  EXPECT_EQ(parts, expected);
  std::set<std::string> anchors;
  for (const core::RigPart& a : rig.anchors) anchors.insert(a.name);
  EXPECT_EQ(anchors, (std::set<std::string>{"hat", "tattoo", "leftGlove", "rightGlove"}));
}

TEST(RigFile, AWrongFieldIsReportedWithFileEntryAndFieldAndKeepsItsDefault) {
  // Each case gives the added field, the message it must cause and the three values the part must
  // hold afterwards. A value of the wrong type falls back to the default, while a number out of
  // range moves to the nearest bound: rotation 9000 becomes 360 and pivot x 2 becomes 1. An
  // unknown field is a warning and changes nothing.
  const struct Case {
    const char* fields;
    Level level;
    const char* message;
    int order;
    float rotation;
    float pivotX;
  } cases[] = {
      {R"(, "order": "3")", Level::Error,
       R"(rig/boxer.json: parts[0] ("body"): field "order" must be a whole number from -1000 to 1000)", 0, 0, 0.5f},
      {R"(, "rotation": "up")", Level::Error, R"(parts[0] ("body"): field "rotation" must be a number)", 10, 0, 0.5f},
      {R"(, "rotation": 9000)", Level::Error, R"(parts[0] ("body"): field "rotation" 9000 is out of range)", 10, 360,
       0.5f},
      {R"(, "pivot": [2, 0.1])", Level::Error, R"(parts[0] ("body"): field "pivot".x 2 is out of range)", 10, 0, 1},
      {R"(, "pivot": "middle")", Level::Error, R"(parts[0] ("body"): field "pivot" must be a vector [x, y])", 10, 0,
       0.5f},
      {R"(, "colour": 3)", Level::Warning, R"(parts[0] ("body"): unknown field "colour" is ignored)", 10, 0, 0.5f},
  };
  for (const Case& c : cases) {
    // The piece cut out for the order case, "order": 10, with its comma, is exactly 12 characters
    // long. With it gone the bad "3" is the only order left, so the expected 0 is the default and
    // not the rig's 10. Changing the spelling in RigWith means changing the search text and the
    // length too.
    std::string text = RigWith(c.fields);
    // The order field of the case replaces the rig's own.
    if (std::string(c.fields).find("\"order\"") != std::string::npos) text.replace(text.find("\"order\": 10,"), 12, "");
    engine::log::Capture log;
    core::RigFile rig;
    // A wrong field does not make the read fail; the result stays true and the fault shows in the
    // log alone.
    ASSERT_TRUE(core::ReadRigText("rig/boxer.json", text, rig)) << c.fields;
    EXPECT_TRUE(log.Contains(c.level, c.message)) << c.fields << "\n" << Lines(log);
    ASSERT_EQ(rig.parts.size(), 1u) << c.fields;
    EXPECT_EQ(rig.parts[0].order, c.order) << c.fields;
    EXPECT_FLOAT_EQ(rig.parts[0].rotation, c.rotation) << c.fields;
    EXPECT_FLOAT_EQ(rig.parts[0].pivot.x, c.pivotX) << c.fields;
    EXPECT_EQ(rig.anchors.size(), 1u) << c.fields;  // the rest of the file still loads
  }
}

TEST(RigFile, BrokenFilesAndListsAreReportedAndLeaveTheRigEmpty) {
  // The read flag separates two kinds of failure. Text that is not JSON, or whose top level is not
  // an object, gives false. A missing or mistyped list and an entry without a usable name give
  // true, with the entry left out.
  const struct Case {
    const char* text;
    bool read;
    const char* message;
  } cases[] = {
      {R"({"parts": [)", false, "rig/boxer.json: not valid JSON (line 1"},
      {R"([1, 2])", false, "rig/boxer.json: the top level must be a JSON object"},
      {R"({"parts": 3, "anchors": []})", true, R"(rig/boxer.json: "parts" must be a list)"},
      {R"({"anchors": []})", true, R"(rig/boxer.json: the list "parts" is missing)"},
      {R"({"parts": [7], "anchors": []})", true, "rig/boxer.json: parts[0] is not an object"},
      {R"({"parts": [{"parent": "body"}], "anchors": []})", true, R"(rig/boxer.json: an entry of "parts" has no name)"},
      {R"({"parts": [{"name": 5}], "anchors": []})", true, R"(parts[0]: field "name" must be a text)"},
  };
  for (const Case& c : cases) {
    engine::log::Capture log;
    core::RigFile rig;
    EXPECT_EQ(core::ReadRigText("rig/boxer.json", c.text, rig), c.read) << c.text;
    EXPECT_TRUE(log.Contains(Level::Error, c.message)) << c.text << "\n" << Lines(log);
    EXPECT_TRUE(rig.parts.empty()) << c.text;
  }
}

// Whatever stands where the rig file should be, the game reports it with the
// file and the reason and builds a boxer without parts.
TEST(RigFile, AHostileFileInPlaceOfTheRigIsReportedAndGivesNoParts) {
  using testing_support::Hostile;
  for (Hostile kind : testing_support::kHostileCases) {
    SCOPED_TRACE(testing_support::HostileName(kind));
    engine::log::Capture log;
    core::RigFile rig;
    {
      // The asset lives in its own block, so the hostile file is in place for the load and gone
      // before the checks and the next case.
      testing_support::HostileAsset asset("rig/boxer.json", kind);
      rig = core::LoadRigFile();
    }
    EXPECT_TRUE(rig.parts.empty());
    EXPECT_TRUE(rig.anchors.empty());
    // An empty file can be opened and read, so it fails only at the parser, with the parser's
    // message.
    const char* reason = kind == Hostile::Empty ? "not valid JSON" : testing_support::HostileReason(kind);
    bool found = false;
    // Level, file and reason must meet in one line; an error about the file and the reason in some
    // other line do not count together.
    for (const auto& l : log.Lines())
      found = found || (l.level == Level::Error && l.text.find("rig/boxer.json") != std::string::npos &&
                        l.text.find(reason) != std::string::npos);
    EXPECT_TRUE(found) << Lines(log);
  }
  // The game's own file is read through the same road.
  engine::log::Capture log;
  // The capture above is a new one, so the errors provoked in the loop do not count against this
  // load.
  EXPECT_EQ(core::LoadRigFile().parts.size(), core::kBoxerParts.size());
  EXPECT_TRUE(log.Lines().empty()) << Lines(log);
}

}  // namespace
