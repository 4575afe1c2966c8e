// The designer catalogue as shipped: the numbering conventions the progress
// rules rely on, and every picture, sound and template it names exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "audio/sound_catalogue.h"
#include "data/catalogue.h"
#include "engine/platform/files.h"
#include "engine/scene/template.h"
#include "scenes/main_scene.h"

namespace {

// Checks the shared catalogue against itself and then against the asset folders. The first three
// tests look at ids, positions and level numbers inside the lists, the fourth gathers the picture
// ids and looks each one up on disk, and the last reads the drawings of two hats as text. The
// tests only read the catalogue, so they can run in any order.
const data::Catalogue& Shipped() { return data::SharedCatalogue(); }

// Works on any list whose elements have an id, items and skins alike. It finds an id at any
// position and says nothing about duplicates, which the caller must check for itself.
template <class List>
bool HasId(const List& list, int id) {
  return std::any_of(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
}

TEST(CatalogueConventions, EveryKindOwnsIdZeroAndTheRewardsExist) {
  const auto& c = Shipped();
  struct Kind {
    const char* name;
    const std::vector<data::CreateItems>* list;
    // A lower bound, so the catalogue can grow without a change here.
    std::size_t atLeast;
  };
  // The name serves as the trace label and as the exact type string that each item of the list
  // must carry.
  const Kind kinds[] = {{"Hat", &c.listItem, 14}, {"Gloves", &c.listGloves, 8}, {"Tatoo", &c.listTatoo, 8},
                        {"Skin", &c.listSkinShop, 5}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    EXPECT_GE(k.list->size(), k.atLeast);
    EXPECT_TRUE(HasId(*k.list, 0));
    std::set<int> ids;
    for (const auto& item : *k.list) {
      EXPECT_EQ(item.type, k.name) << item.name;
      // insert reports false in second when the id is already in the set: with ids 0, 3, 3 the
      // third item fails.
      EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
      EXPECT_GE(item.price, 0);
      EXPECT_GE(item.priceVideo, 0);
    }
  }
  EXPECT_TRUE(HasId(c.listSkin, 0));
  EXPECT_TRUE(HasId(c.listSkin, 4));  // the daily reward's skin
  EXPECT_TRUE(HasId(c.listItem, 13)); // and its hat
}

TEST(CatalogueConventions, SkinShopIdsAreSkinIdsAndColoursAreNumberedByPosition) {
  const auto& c = Shipped();
  // Holds in one direction only: a skin may be absent from the shop, but a shop entry without a
  // skin behind it fails.
  for (const auto& entry : c.listSkinShop) EXPECT_TRUE(HasId(c.listSkin, entry.id)) << entry.name;
  ASSERT_GE(c.listColor.size(), 10u);
  // Index equal to position lets a colour be fetched by subscript; inserting one in the middle
  // means renumbering those after it.
  for (std::size_t i = 0; i < c.listColor.size(); ++i) EXPECT_EQ(c.listColor[i].index, static_cast<int>(i));
}

TEST(CatalogueConventions, TracksFitTheSkinsAndTheTimerSlowsTheBar) {
  const auto& c = Shipped();
  EXPECT_EQ(c.statusTimer.title, "Timer");
  EXPECT_EQ(c.statusBody.title, "Body");
  // Body level n unlocks skin n for n = 1 … 3: one level more than the earned skins.
  EXPECT_EQ(c.statusBody.status.size(), 4u);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(HasId(c.listSkin, n)) << "skin " << n;
  // With fewer than two entries the loop below would compare nothing.
  ASSERT_GE(c.statusTimer.status.size(), 2u);
  EXPECT_EQ(c.statusTimer.status.front().status, 0);
  // Strictly rising from 0 and below 100: 0, 10, 20 passes, while 0, 10, 10 fails at the third
  // entry.
  for (std::size_t i = 1; i < c.statusTimer.status.size(); ++i) {
    EXPECT_GT(c.statusTimer.status[i].status, c.statusTimer.status[i - 1].status);
    EXPECT_LT(c.statusTimer.status[i].status, 100);  // the bar must still drain
  }
}

TEST(CatalogueConventions, EveryNamedPictureSoundAndTemplateExists) {
  const auto& c = Shipped();
  std::vector<std::string> sprites;
  // Items may leave a picture out, so empty ids are dropped here and not looked up.
  auto add = [&sprites](const std::string& id) {
    if (!id.empty()) sprites.push_back(id);
  };
  for (const auto* list : {&c.listItem, &c.listGloves, &c.listTatoo, &c.listSkinShop})
    for (const auto& item : *list) {
      add(item.sprite);
      add(item.sprite1);
      add(item.sprite2);
    }
  for (const auto& skin : c.listSkin)
    for (const auto* part : {&skin.head, &skin.body, &skin.leftArm, &skin.leftLeg, &skin.leftLeg2, &skin.rightArm,
                             &skin.rightLeg, &skin.rightLeg2}) {
      // Skin parts are not optional. This has to be tested separately, because add would silently
      // skip an empty one.
      EXPECT_FALSE(part->empty()) << skin.name;
      add(*part);
    }
  // Must come before the Template::Find calls below, which look up the templates by name.
  scenes::RegisterMainTemplates();
  ASSERT_GE(c.listObject.size(), 3u);
  for (const auto& kind : c.listObject) {
    for (const auto& piece : kind.sprite) add(piece);
    // The weapon's id is built from this one by cutting at the last slash: "targets/wood/bg" gives
    // "targets/wood/weapon". Each target folder therefore needs a weapon picture of its own.
    add(kind.BG);
    EXPECT_NE(engine::Template::Find(kind.effectHit), nullptr) << kind.name;
    // The gameplay scene takes each kind's weapon from beside its background.
    add(kind.BG.substr(0, kind.BG.rfind('/')) + "/weapon");
  }
  for (const std::string& id : sprites) EXPECT_TRUE(engine::files::FindAsset("art/" + id + ".svg")) << id;

  for (const auto& sound : audio::SharedSounds()) {
    EXPECT_NE(sound.clip, nullptr) << sound.name;
    // The expectation above only records the failure, so the null clip has to be stepped over
    // before it is used.
    if (!sound.clip) continue;
    // Decoded in the background: every shipped sound comes out whole.
    EXPECT_EQ(sound.clip->Fault(), "") << sound.name;
    EXPECT_GT(sound.clip->Duration(), 0.0f) << sound.name;
  }
}

// The party cone's ball and the beanie's bobble stay inside their canvas,
// outline and all: a cut one shows a flat top on the buy panel.
TEST(CatalogueConventions, TheBobbleHatsRoundPartsStayInsideTheirCanvas) {
  const auto& c = Shipped();
  const std::regex box(R"re(viewBox="(-?[\d.]+) (-?[\d.]+) ([\d.]+) ([\d.]+)")re");
  // Matches only ellipses that list cx, cy, rx and ry first and in this order; a shape written
  // otherwise is not seen.
  const std::regex round(R"re(<ellipse cx="(-?[\d.]+)" cy="(-?[\d.]+)" rx="([\d.]+)" ry="([\d.]+)")re");
  int checked = 0;
  for (const auto* list : {&c.listItem, &c.listGloves, &c.listTatoo})
    for (const auto& item : *list)
      for (const std::string* id : {&item.sprite, &item.sprite1, &item.sprite2}) {
        if (id->empty() || (item.name != "Party Cone" && item.name != "Cosy Beanie")) continue;
        const auto path = engine::files::FindAsset("art/" + *id + ".svg");
        ASSERT_TRUE(path) << *id;
        const std::optional<std::string> svg = engine::files::ReadText(*path);
        ASSERT_TRUE(svg) << *id;
        std::smatch v;
        ASSERT_TRUE(std::regex_search(*svg, v, box)) << *id;
        const float x0 = std::stof(v[1]), y0 = std::stof(v[2]);
        // The third and fourth numbers of a viewBox are width and height, not a corner: "-10 -20
        // 40 50" spans x from -10 to 30 and y from -20 to 30.
        const float x1 = x0 + std::stof(v[3]), y1 = y0 + std::stof(v[4]);
        for (auto it = std::sregex_iterator(svg->begin(), svg->end(), round); it != std::sregex_iterator(); ++it) {
          const float cx = std::stof((*it)[1]), cy = std::stof((*it)[2]);
          const float rx = std::stof((*it)[3]), ry = std::stof((*it)[4]);
          // With a left edge at 0, an ellipse with cx 10 and rx 12 reaches -2 and fails.
          EXPECT_TRUE(cx - rx >= x0 && cx + rx <= x1 && cy - ry >= y0 && cy + ry <= y1)
              << *id << ": " << it->str();
          ++checked;
        }
      }
  // A renamed hat or a drawing without a matching ellipse would leave the loops with nothing to
  // test, and the test would pass without this count.
  EXPECT_GT(checked, 0);
}

}  // namespace
