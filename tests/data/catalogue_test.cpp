// The catalogue loader: records and their defaults from small fixture files,
// clear messages (file, entry, field) for malformed data, and the real
// catalogue files of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data_fixture.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "support/hostile_asset.h"

namespace {

namespace fs = std::filesystem;
using data_test::FileBytes;
using data_test::PutBytes;

using data::Catalogue;
using engine::log::Level;

// The log is captured from the start of each test to its end, and every Read of a test fills the
// same catalogue_. A test that runs several cases has to clear both between them.
class CatalogueTest : public ::testing::Test {
 protected:
  // The result tells whether the text could be read as a catalogue file; faults in single entries
  // are found in the log.
  bool Read(const char* file, const std::string& text) { return data::ReadCatalogueText(file, text, catalogue_); }
  // True when some error line holds every fragment.
  bool ErrorWith(std::initializer_list<const char*> fragments, Level level = Level::Error) const {
    // All fragments must stand in the same line. Despite the name, the level can be set to Warning
    // to look for warnings instead.
    for (const auto& line : log_.Lines()) {
      if (line.level != level) continue;
      bool all = true;
      for (const char* f : fragments) all = all && line.text.find(f) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  // Gives the whole log as text for the message of a failed check.
  std::string Dump() const {
    std::string all;
    for (const auto& line : log_.Lines()) all += line.text + "\n";
    return all;
  }

  Catalogue catalogue_;
  engine::log::Capture log_;
};

TEST_F(CatalogueTest, ItemsKeepTheDesignersOrderAndTheirDefaults) {
  ASSERT_TRUE(Read("catalogue/items.json", R"({
    "listItem": [
      {"id": 0, "name": "No Hat", "price": 0, "priceVideo": 0},
      {"id": 4, "name": "Cone", "sprite": "items/hats/hat_04", "price": 120, "priceVideo": 2,
       "pos1": [0.1, 0.84], "rot1": -12.5, "sizeUI": [90, 110], "sizeUIonPanel": [196, 240], "bothSide": true},
      {"id": 2}
    ],
    "listGloves": [{"id": 1, "type": "Gloves", "sprite1": "g/left", "sprite2": "g/right"}],
    "listTatoo": [],
    "listSkinShop": [{"id": 4, "type": "Skin", "price": 500}]
  })")) << Dump();
  // An ASSERT, since the lines below index the list and would read past its end if entries were
  // missing. The ids run 0, 4, 2, so an entry's index is its place in the file and has nothing to
  // do with its id.
  ASSERT_EQ(catalogue_.listItem.size(), 3u);
  EXPECT_EQ(catalogue_.listItem[0].name, "No Hat");
  const data::CreateItems& cone = catalogue_.listItem[1];
  EXPECT_EQ(cone.id, 4);
  EXPECT_EQ(cone.sprite, "items/hats/hat_04");
  EXPECT_EQ(cone.price, 120);
  EXPECT_EQ(cone.priceVideo, 2);
  EXPECT_EQ(cone.pos1, (engine::Vec2{0.1f, 0.84f}));
  EXPECT_FLOAT_EQ(cone.rot1, -12.5f);
  EXPECT_EQ(cone.sizeUI, (engine::Vec2{90, 110}));
  EXPECT_EQ(cone.sizeUIonPanel, (engine::Vec2{196, 240}));
  EXPECT_TRUE(cone.bothSide);
  // A record left as created: the defaults of an unedited item, not for sale.
  const data::CreateItems& plain = catalogue_.listItem[2];
  EXPECT_EQ(plain.name, "Stupid name");
  EXPECT_EQ(plain.price, 9999);
  EXPECT_EQ(plain.priceVideo, data::kNotForSale);
  // Hat is the default type in every list, which is why the glove and skin entries in the text
  // name theirs.
  EXPECT_EQ(plain.type, "Hat");
  EXPECT_FALSE(plain.bothSide);
  EXPECT_EQ(plain.pos1, (engine::Vec2{0, 0}));
  EXPECT_TRUE(plain.sprite.empty());
  ASSERT_EQ(catalogue_.listGloves.size(), 1u);
  EXPECT_EQ(catalogue_.listGloves[0].sprite2, "g/right");
  EXPECT_TRUE(catalogue_.listTatoo.empty());
  EXPECT_EQ(catalogue_.listSkinShop[0].priceVideo, 9999);
  // Only errors are ruled out here; the next test rules out warnings too.
  EXPECT_FALSE(log_.Contains(Level::Error, "")) << Dump();
}

TEST_F(CatalogueTest, TargetsTracksSkinsAndColoursReadEveryField) {
  // The four files go into one catalogue_, so reading one must leave alone what the others filled
  // in. All numbers lie inside their ranges, as the test ends by allowing neither errors nor
  // warnings. posWea 3, for example, fits a column of 11.
  ASSERT_TRUE(Read("catalogue/targets.json", R"({"listObject": [{
    "name": "Post", "sprite": ["t/a", "t/b"], "spriteSize": [1, 1.5], "widthAheight": [2.7, 0.85],
    "coinPos": [2.8, 0], "basePos": -3.2, "posWea": 3, "numberObject": 11, "effectHit": "BurstWood",
    "posHit": {"name": "Post strikes", "anim": [{"hitTo": 1}, {"hitTo": 2}]},
    "hitForce": [[-4, 6], [0, 7], [4, 6]], "posPlay": [1.45, -3.65], "sizeShadow": [1, 1], "posShadow": 0.45,
    "colorTop": [1, 0.5, 0.25, 1], "colorBot": [0, 0, 0, 0.5], "BG": "t/bg"}]})"));
  ASSERT_TRUE(Read("catalogue/tracks.json", R"({
    "statusTimer": {"status": [{"id": 0, "status": 0, "cost": 50}, {"id": 1, "status": 5.5, "cost": 100}]},
    "statusBody": {"title": "Body", "description": "Unlock skins", "status": [{"id": 0}]}})"));
  ASSERT_TRUE(Read("catalogue/skins.json", R"({"listSkin": [{"id": 0, "head": "b/head", "rightLeg2": "b/rl2"}]})"));
  ASSERT_TRUE(Read("catalogue/colors.json", R"({"listColor": [{"index": 0, "isLight": true, "myColor": [1, 0.8, 0.7, 1]}, {"index": 1}]})"));

  ASSERT_EQ(catalogue_.listObject.size(), 1u);
  const data::CreateObject& o = catalogue_.listObject[0];
  EXPECT_EQ(o.sprite, (std::vector<std::string>{"t/a", "t/b"}));
  EXPECT_EQ(o.spriteSize, (engine::Vec2{1, 1.5f}));
  EXPECT_FLOAT_EQ(o.basePos, -3.2f);
  EXPECT_EQ(o.posWea, 3);
  EXPECT_EQ(o.numberObject, 11);
  EXPECT_EQ(o.effectHit, "BurstWood");
  EXPECT_EQ(o.posHit.name, "Post strikes");
  ASSERT_EQ(o.posHit.anim.size(), 2u);
  EXPECT_EQ(o.posHit.anim[1].hitTo, 2);
  EXPECT_EQ(o.hitForce.size(), 3u);
  EXPECT_EQ(o.posPlay, (engine::Vec2{1.45f, -3.65f}));
  EXPECT_FLOAT_EQ(o.posShadow, 0.45f);
  EXPECT_EQ(o.colorTop, (engine::Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(o.colorBot, (engine::Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(o.BG, "t/bg");

  // The timer track gives neither title nor description and keeps its own defaults, while the body
  // track replaces them.
  EXPECT_EQ(catalogue_.statusTimer.title, "Timer");
  EXPECT_EQ(catalogue_.statusTimer.description, "Reduce speed time bar by");
  ASSERT_EQ(catalogue_.statusTimer.status.size(), 2u);
  // A level's status may be a fraction, unlike id and cost, which must be whole.
  EXPECT_FLOAT_EQ(catalogue_.statusTimer.status[1].status, 5.5f);
  EXPECT_EQ(catalogue_.statusTimer.status[1].cost, 100);
  EXPECT_EQ(catalogue_.statusBody.title, "Body");
  // A track level without a cost costs 0, where a shop item without a price gets 9999.
  EXPECT_EQ(catalogue_.statusBody.status[0].cost, 0);

  EXPECT_EQ(catalogue_.listSkin[0].name, "Stupid name");
  EXPECT_EQ(catalogue_.listSkin[0].rightLeg2, "b/rl2");
  EXPECT_TRUE(catalogue_.listSkin[0].body.empty());
  EXPECT_TRUE(catalogue_.listColor[0].isLight);
  // A colour that is not given is zero in all four channels, alpha included, so it is fully
  // transparent and not black.
  EXPECT_EQ(catalogue_.listColor[1].myColor, (engine::Color{0, 0, 0, 0}));
  EXPECT_FALSE(log_.Contains(Level::Error, "")) << Dump();
  EXPECT_FALSE(log_.Contains(Level::Warning, "")) << Dump();
}

// Each malformed file is reported with its file, entry and field, and the
// rest of the file still loads.
TEST_F(CatalogueTest, MalformedDataIsReportedWithFileEntryAndField) {
  // The cases also fix how an entry is named in a message: list and index first, then the id and
  // the name where the record has them, as in listItem[0] (id 7, "Red cap"). Colours have neither
  // and show the index alone. Wrong types are errors; unknown fields and keys are warnings.
  // Nothing is converted: 3.5 is no whole number, 1 is not true, and a colour channel of 1.5 makes
  // the whole colour wrong.
  const struct Case {
    const char* file;
    const char* text;
    std::vector<const char*> message;
    Level level;
  } cases[] = {
      {"catalogue/items.json", R"({"listItem": [{"id": 7, "name": "Red cap", "price": "cheap"}]})",
       {"catalogue/items.json: listItem[0] (id 7, \"Red cap\"): field \"price\" must be a whole number"}, Level::Error},
      {"catalogue/items.json", R"({"listItem": [{"id": 1}, {"id": 2, "price": 3.5}]})",
       {"listItem[1] (id 2): field \"price\" must be a whole number"}, Level::Error},
      {"catalogue/items.json", R"({"listItem": [{"id": 1, "price": 10000000000}]})",
       {"listItem[0] (id 1): field \"price\""}, Level::Error},
      {"catalogue/items.json", R"({"listGloves": [{"id": 3, "pos1": [1]}]})",
       {"listGloves[0] (id 3): field \"pos1\" must be a vector [x, y]"}, Level::Error},
      {"catalogue/items.json", R"({"listTatoo": [{"id": 3, "bothSide": 1}]})",
       {"listTatoo[0] (id 3): field \"bothSide\" must be true or false"}, Level::Error},
      {"catalogue/items.json", R"({"listItem": [{"id": 1}, 5, {"id": 2}]})",
       {"catalogue/items.json: listItem[1] is not an object; the entry is skipped"}, Level::Error},
      {"catalogue/items.json", R"({"listItem": {"id": 1}})", {"catalogue/items.json: listItem must be a list"},
       Level::Error},
      {"catalogue/items.json", R"({"listItem": [{"id": 1, "prise": 5}]})",
       {"listItem[0] (id 1): unknown field \"prise\""}, Level::Warning},
      {"catalogue/items.json", R"({"listHats": []})", {"catalogue/items.json: unknown key \"listHats\""},
       Level::Warning},
      {"catalogue/items.json", R"({"listItem": [{"id": 1, "sprite": 12}]})",
       {"listItem[0] (id 1): field \"sprite\" must be a sprite path"}, Level::Error},
      {"catalogue/colors.json", R"({"listColor": [{"index": 0, "myColor": [1, 1.5, 0, 1]}]})",
       {"catalogue/colors.json: listColor[0]: field \"myColor\" must be a colour"}, Level::Error},
      {"catalogue/skins.json", R"({"listSkin": [{"id": 2, "name": "Robot", "head": ["a"]}]})",
       {"listSkin[0] (id 2, \"Robot\"): field \"head\""}, Level::Error},
      {"catalogue/tracks.json", R"({"statusTimer": {"status": [{"id": 1}, {"id": 2, "cost": "x"}]}})",
       {"catalogue/tracks.json: statusTimer.status[1] (id 2): field \"cost\" must be a whole number"}, Level::Error},
      {"catalogue/tracks.json", R"({"statusBody": [1, 2]})", {"catalogue/tracks.json: statusBody must be an object"},
       Level::Error},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "posHit": {"anim": [{"hitTo": "a"}]}}]})",
       {"listObject[0] (\"Wood\").posHit.anim[0]: field \"hitTo\" must be a whole number"}, Level::Error},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "sprite": ["a", 3, "b"]}]})",
       {"listObject[0] (\"Wood\"): field \"sprite\" element 1"}, Level::Error},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "hitForce": [[1, 2], "up"]}]})",
       {"field \"hitForce\" element 1"}, Level::Error},
      {"catalogue/items.json", R"({"listItem": [{"id": 1,}]})", {"catalogue/items.json: not valid JSON"},
       Level::Error},
      {"catalogue/items.json", "", {"catalogue/items.json: not valid JSON"}, Level::Error},
      {"catalogue/items.json", R"([{"id": 1}])", {"catalogue/items.json: the top level must be a JSON object"},
       Level::Error},
      {"catalogue/wings.json", R"({})", {"catalogue/wings.json: not a catalogue file"}, Level::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Log and catalogue start empty for each case, so a message left by an earlier case cannot
    // satisfy a later one.
    log_.Clear();
    catalogue_ = Catalogue{};
    // The result is not checked, because the cases mix files that read with faults and files that
    // cannot be read at all.
    Read(c.file, c.text);
    bool found = false;
    // The same search as ErrorWith, written out because the fragments come in a vector, which
    // cannot be passed as an initializer_list.
    for (const auto& line : log_.Lines()) {
      if (line.level != c.level) continue;
      bool all = true;
      for (const char* f : c.message) all = all && line.text.find(f) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << "log was:\n" << Dump();
  }
}

// Every number has a range: a value outside it is reported with the file,
// the entry and the field, and the record holds the nearest value inside,
// never the value as written.
TEST_F(CatalogueTest, NumbersOutOfRangeAreReportedAndClamped) {
  using data::CreateObject;
  // Wraps a field in an entry whose numberObject and posWea are already valid, since leaving out
  // numberObject causes an error of its own. The 11 also sets the bounds of other fields: posWea
  // may run from 1 to 11 and hitTo from 0 to 10. In the posWea cases the key stands twice, and the
  // later value is the one reported.
  const auto target = [](const std::string& fields) {
    return R"({"listObject": [{"name": "Wood", "numberObject": 11, "posWea": 3, )" + fields + "}]}";
  };
  const struct Case {
    // These are strings and not pointers because target returns a temporary; a pointer into it
    // would dangle before the loop runs.
    std::string file, text;
    const char* message;
    // Looks at the record after the read. The message alone would not prove that the value was
    // changed as well as reported.
    std::function<bool(const Catalogue&)> holds;
  } cases[] = {
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "numberObject": -5}]})",
       "listObject[0] (\"Wood\"): field \"numberObject\" -5 is out of range (1 to 100); 1 is used",
       [](const Catalogue& c) { return c.listObject[0].numberObject == 1 && c.listObject[0].posWea == 1; }},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "numberObject": 2000000000}]})",
       "field \"numberObject\" 2000000000 is out of range (1 to 100); 100 is used",
       [](const Catalogue& c) { return c.listObject[0].numberObject == 100; }},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "numberObject": 100000}]})",
       "field \"numberObject\" 100000 is out of range", [](const Catalogue& c) { return c.listObject[0].numberObject == 100; }},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood", "numberObject": 99999999999999}]})",
       "field \"numberObject\" 99999999999999 is out of range", [](const Catalogue& c) { return c.listObject[0].numberObject == 100; }},
      {"catalogue/targets.json", R"({"listObject": [{"name": "Wood"}]})",
       "field \"numberObject\" is not given and its default 0 is out of range (1 to 100); 1 is used",
       [](const Catalogue& c) { return c.listObject[0].numberObject == 1; }},
      {"catalogue/targets.json", target(R"("posWea": -3)"), "field \"posWea\" -3 is out of range (1 to 11); 1 is used",
       [](const Catalogue& c) { return c.listObject[0].posWea == 1; }},
      {"catalogue/targets.json", target(R"("posWea": 12)"), "field \"posWea\" 12 is out of range (1 to 11); 11 is used",
       [](const Catalogue& c) { return c.listObject[0].posWea == 11; }},
      {"catalogue/targets.json", target(R"("posHit": {"anim": [{"hitTo": 1}, {"hitTo": -1}, {"hitTo": 40}]})"),
       "listObject[0] (\"Wood\").posHit.anim[2]: field \"hitTo\" 40 is out of range (0 to 10); 10 is used",
       [](const Catalogue& c) {
         // The strikes 1, -1 and 40 become 1, 0 and 10. A strike out of range is moved to the
         // nearest slot and not dropped, so there are still three. Both -1 and 40 are out of
         // range, but only the message for 40 is looked for.
         const auto& a = c.listObject[0].posHit.anim;
         return a.size() == 3 && a[0].hitTo == 1 && a[1].hitTo == 0 && a[2].hitTo == 10;
       }},
      {"catalogue/targets.json", target(R"("hitForce": [[0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1], [0, 1]])"),
       "field \"hitForce\" has 14 elements; only the first 12 are read",
       [](const Catalogue& c) { return c.listObject[0].hitForce.size() == 12; }},
      {"catalogue/targets.json", target(R"("hitForce": [[0, 1], [5000, 1]])"),
       "field \"hitForce\" element 1.x 5000 is out of range (-1000 to 1000); 1000 is used",
       [](const Catalogue& c) { return c.listObject[0].hitForce[1].x == 1000; }},
      {"catalogue/targets.json", target(R"("widthAheight": [2.7, -1])"),
       "field \"widthAheight\".y -1 is out of range (0 to 10); 0 is used",
       [](const Catalogue& c) { return c.listObject[0].widthAheight == engine::Vec2{2.7f, 0}; }},
      {"catalogue/targets.json", target(R"("basePos": 1e30)"), "field \"basePos\" 1e+30 is out of range (-50 to 50); 50 is used",
       [](const Catalogue& c) { return c.listObject[0].basePos == 50; }},
      {"catalogue/targets.json", target(R"("spriteSize": [-400, 1])"), "field \"spriteSize\".x -400 is out of range",
       [](const Catalogue& c) { return c.listObject[0].spriteSize.x == -10; }},
      {"catalogue/targets.json", target(R"("posPlay": [1, 90], "posShadow": -70, "coinPos": [60, 0], "sizeShadow": [1, 11])"),
       "field \"posShadow\" -70 is out of range",
       [](const Catalogue& c) {
         // Four fields are wrong at once, and each must be clamped without hiding the next: 90
         // becomes 50, -70 becomes -50, 60 becomes 50 and 11 becomes 10. The message is checked
         // for posShadow alone.
         const CreateObject& o = c.listObject[0];
         return o.posPlay.y == 50 && o.posShadow == -50 && o.coinPos.x == 50 && o.sizeShadow.y == 10;
       }},
      {"catalogue/items.json", R"({"listItem": [{"id": -1, "price": -20, "priceVideo": 3000000000}]})",
       "listItem[0] (id -1): field \"id\" -1 is out of range (0 to 9999); 0 is used",
       [](const Catalogue& c) {
         // 3000000000 is more than a signed 32-bit number can hold (2147483647), so it must come
         // out as the bound 1000000000 and not as a wrapped value. The message names the entry by
         // the id as written, -1, although the record then holds 0.
         const auto& i = c.listItem[0];
         return i.id == 0 && i.price == 0 && i.priceVideo == 1000000000;
       }},
      {"catalogue/items.json", R"({"listGloves": [{"id": 2, "rot1": 720, "pos1": [0, 11], "sizeUI": [-5, 90], "sizeUIonPanel": [3000, 1]}]})",
       "listGloves[0] (id 2): field \"rot1\" 720 is out of range (-360 to 360); 360 is used",
       [](const Catalogue& c) {
         // Angles are clamped and not wrapped: 720 becomes 360, not 0. The vectors are clamped one
         // component at a time, each field with its own bounds: pos1 ends at 10, sizeUI starts at
         // 0 and sizeUIonPanel ends at 2048.
         const auto& i = c.listGloves[0];
         return i.rot1 == 360 && i.pos1.y == 10 && i.sizeUI.x == 0 && i.sizeUIonPanel.x == 2048;
       }},
      {"catalogue/skins.json", R"({"listSkin": [{"id": 12000}]})", "listSkin[0] (id 12000): field \"id\" 12000 is out of range",
       [](const Catalogue& c) { return c.listSkin[0].id == 9999; }},
      {"catalogue/colors.json", R"({"listColor": [{"index": 100}]})", "listColor[0]: field \"index\" 100 is out of range (0 to 99)",
       [](const Catalogue& c) { return c.listColor[0].index == 99; }},
      {"catalogue/tracks.json", R"({"statusTimer": {"status": [{"id": 0, "status": 250, "cost": -1}]}})",
       "statusTimer.status[0] (id 0): field \"status\" 250 is out of range (0 to 100); 100 is used",
       [](const Catalogue& c) {
         // Both fields of the level are wrong, and both are put right: 250 becomes 100 and -1
         // becomes 0. The expected message covers the status.
         const auto& l = c.statusTimer.status[0];
         return l.status == 100 && l.cost == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    catalogue_ = Catalogue{};
    Read(c.file.c_str(), c.text);
    // Most of the expected messages leave out the file, so it is passed as a second fragment that
    // must stand in the same line.
    EXPECT_TRUE(ErrorWith({c.file.c_str(), c.message})) << "log was:\n" << Dump();
    EXPECT_TRUE(c.holds(catalogue_)) << "log was:\n" << Dump();
  }
}

// A list longer than a shop or a column could use is cut, and said so.
TEST_F(CatalogueTest, OverlongListsAreCutWithAMessage) {
  std::string items = R"({"listItem": [)";
  // The comma goes before every entry but the first, because a trailing one would make the text
  // invalid JSON. The std::string is needed since two plain literals cannot be joined with +.
  for (int i = 0; i < 1005; ++i) items += (i ? ", " : "") + std::string(R"({"id": 1})");
  items += "]}";
  Read("catalogue/items.json", items);
  // The last 5 of the 1005 entries are dropped. All have the same id, so this also shows that
  // repeated ids do not shorten a list.
  EXPECT_EQ(catalogue_.listItem.size(), 1000u);
  EXPECT_TRUE(ErrorWith({"catalogue/items.json: listItem has 1005 entries; only the first 1000 are read"})) << Dump();
}

TEST_F(CatalogueTest, ABadFieldKeepsItsDefaultAndTheEntryItsPlace) {
  // Two kinds of fault side by side. The bad price costs the first entry that one field: it keeps
  // 9999, and the priceVideo after it is still read. The [] is no object and takes up no place, so
  // id 2, third in the file, ends up at index 1.
  Read("catalogue/items.json", R"({"listItem": [{"id": 1, "price": "x", "priceVideo": 3}, [], {"id": 2}]})");
  ASSERT_EQ(catalogue_.listItem.size(), 2u);
  EXPECT_EQ(catalogue_.listItem[0].price, 9999);
  EXPECT_EQ(catalogue_.listItem[0].priceVideo, 3);
  EXPECT_EQ(catalogue_.listItem[1].id, 2);
}

TEST_F(CatalogueTest, NumberingRulesAreCheckedAsWarnings) {
  // Each of these files is well formed but breaks a numbering rule. tracks.json is not read at
  // all, which is what leaves statusTimer without a level for the last check.
  Read("catalogue/colors.json", R"({"listColor": [{"index": 0}, {"index": 2}]})");
  Read("catalogue/skins.json", R"({"listSkin": [{"id": 1}]})");
  Read("catalogue/items.json", R"({"listGloves": [{"id": 1, "type": "Hat"}]})");
  Read("catalogue/targets.json", R"({"listObject": [{"name": "Wood", "numberObject": 4, "sprite": ["a"],
                                     "posHit": {"anim": [{"hitTo": 4}]}}]})");
  // The reader already clamps a strike outside the column; the check still
  // warns about a catalogue assembled some other way.
  ASSERT_EQ(catalogue_.listObject.size(), 1u);
  // A column of 4 objects has the slots 0 to 3, so the 4 in the file was already clamped to 3
  // while reading.
  EXPECT_EQ(catalogue_.listObject[0].posHit.anim[0].hitTo, 3);
  // Put back by hand, past the reader, or CheckCatalogue would find nothing wrong with this
  // strike.
  catalogue_.listObject[0].posHit.anim[0].hitTo = 4;
  data::CheckCatalogue(catalogue_);
  // Warnings and not errors: the records themselves are readable, only their numbering is off. The
  // second colour sits at position 1 but says index 2.
  EXPECT_TRUE(ErrorWith({"catalogue/colors.json: listColor[1]: index 2 differs from its position 1"}, Level::Warning))
      << Dump();
  EXPECT_TRUE(ErrorWith({"listSkin has no skin with id 0"}, Level::Warning));
  // The entry names its type as Hat, which is allowed as a text; the mismatch shows only when it
  // is compared with the list it stands in.
  EXPECT_TRUE(ErrorWith({"listGloves[0] (id 1): type \"Hat\" should be \"Gloves\""}, Level::Warning)) << Dump();
  EXPECT_TRUE(ErrorWith({"listObject[0] (\"Wood\"): posHit.anim[0].hitTo 4 is not a slot"}, Level::Warning));
  EXPECT_TRUE(ErrorWith({"statusTimer has no level"}, Level::Warning));
}

TEST_F(CatalogueTest, MissingFilesLeaveTheirListsEmpty) {
  const testing_support::TempDir folder("ko_data_assets_");
  const fs::path& root = folder.Path();
  fs::create_directories(root / "catalogue");
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before anything loads it.
  std::ofstream(root / "catalogue" / "colors.json") << R"({"listColor": [{"index": 0}]})";
  // The asset roots are shared by the whole program. They are kept here and put back right after
  // the load, before any check, so that later tests do not look for their files in a folder that
  // is gone.
  const auto previous = engine::files::AssetRoots();
  engine::files::SetAssetRoots({root});
  const Catalogue loaded = data::LoadCatalogue();
  engine::files::SetAssetRoots(previous);

  // The one file that is there must load although others are missing; a missing file does not end
  // the load.
  EXPECT_EQ(loaded.listColor.size(), 1u);
  EXPECT_TRUE(loaded.listItem.empty());
  EXPECT_TRUE(ErrorWith({"catalogue/items.json: not found"}));
  EXPECT_TRUE(ErrorWith({"catalogue/targets.json: not found"}));
}

// Whatever stands where a catalogue file should be, the game reports it with
// the file and the reason and plays on with that file's lists empty, the
// other files read as usual.
TEST_F(CatalogueTest, AHostileFileInPlaceOfACatalogueFileIsReportedAndLeavesItsListsEmpty) {
  using testing_support::Hostile;
  for (Hostile kind : testing_support::kHostileCases) {
    SCOPED_TRACE(testing_support::HostileName(kind));
    log_.Clear();
    // Declared outside the block because it is checked after the hostile file has been taken away
    // again.
    Catalogue loaded;
    {
      testing_support::HostileAsset asset("catalogue/items.json", kind);
      loaded = data::LoadCatalogue();
    }
    EXPECT_TRUE(loaded.listItem.empty());
    EXPECT_TRUE(loaded.listGloves.empty());
    // Targets and colours come from files left untouched, so they must be filled. This shows that
    // the fault stays within items.json.
    EXPECT_FALSE(loaded.listObject.empty());
    EXPECT_FALSE(loaded.listColor.empty());
    // As the empty file can be read, the complaint comes from the parser and not from the file
    // access.
    const char* reason = kind == Hostile::Empty ? "not valid JSON" : testing_support::HostileReason(kind);
    // File, reason and consequence have to be in a single error line.
    EXPECT_TRUE(ErrorWith({"catalogue/items.json", reason, "its lists stay empty"})) << Dump();
  }
  // A file of numbers out of their ranges is read, clamped and reported.
  log_.Clear();
  Catalogue loaded;
  {
    // With Hostile::Text the file holds the text given here. The two faults depend on each other:
    // numberObject goes from -5 to 1, which leaves 1 as the only place for posWea, so -3 becomes 1
    // as well.
    testing_support::HostileAsset asset("catalogue/targets.json", Hostile::Text,
                                        R"({"listObject": [{"name": "Wood", "numberObject": -5, "posWea": -3}]})");
    loaded = data::LoadCatalogue();
  }
  // Stops the test if the entry was dropped, since the next lines read it by index.
  ASSERT_EQ(loaded.listObject.size(), 1u);
  EXPECT_EQ(loaded.listObject[0].numberObject, 1);
  EXPECT_EQ(loaded.listObject[0].posWea, 1);
  EXPECT_TRUE(ErrorWith({"catalogue/targets.json: listObject[0] (\"Wood\"): field \"posWea\" -3 is out of range"}))
      << Dump();
}

// The game's own catalogue loads without a single complaint and follows the
// numbering conventions the rules rely on.
TEST_F(CatalogueTest, TheGamesCatalogueLoadsCleanly) {
  // Taken from the source tree, so the result does not depend on the folder the test is started
  // in.
  const fs::path assets = fs::path(KO_SOURCE_DIR) / "assets";
  for (std::string_view file : data::kCatalogueFiles)
    ASSERT_TRUE(fs::exists(assets / file)) << "the game's catalogue has no " << file;
  // Only the source tree's assets are searched during this load; the previous roots return before
  // the checks, so a failed ASSERT below cannot leave them changed.
  const auto previous = engine::files::AssetRoots();
  engine::files::SetAssetRoots({assets});
  const Catalogue c = data::LoadCatalogue();
  engine::files::SetAssetRoots(previous);

  // Stricter than the tests above: no line of any level may be logged, so warnings about numbering
  // or unknown fields fail here too.
  EXPECT_TRUE(log_.Lines().empty()) << Dump();
  EXPECT_FALSE(c.listObject.empty());
  EXPECT_FALSE(c.listItem.empty());
  EXPECT_FALSE(c.listGloves.empty());
  EXPECT_FALSE(c.listTatoo.empty());
  EXPECT_FALSE(c.listSkinShop.empty());
  EXPECT_FALSE(c.statusTimer.status.empty());
  // Skins 1 to 3 come from the "Body" track: one level more than earned skins.
  EXPECT_GE(c.statusBody.status.size(), 4u);
  // The last daily reward grants skin 4 and hat 13.
  auto has = [](const auto& list, int id) {
    // Written for any list whose records have an id, as it is used on skins and on shop items
    // alike.
    for (const auto& r : list)
      if (r.id == id) return true;
    return false;
  };
  EXPECT_TRUE(has(c.listSkin, 4));
  EXPECT_TRUE(has(c.listItem, 13));
  // The id of a shop entry refers to a skin, so each one must exist in listSkin. The id is printed
  // to show which entry has no skin behind it.
  for (const data::CreateItems& shop : c.listSkinShop) EXPECT_TRUE(has(c.listSkin, shop.id)) << shop.id;
  // Hats, gloves and tattoos must each have an entry with id 0. The loop goes over pointers, so
  // the lists are not copied.
  for (const auto* list : {&c.listItem, &c.listGloves, &c.listTatoo}) EXPECT_TRUE(has(*list, 0));
}

}  // namespace
