// The character look: what each selection puts on the character's renderers,
// with the real catalogue and a profile on a temporary data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/boxer/play_item.h"
#include "core/gmcore.h"
#include "data/game_manager_data.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::SpriteRenderer;

// Checks how the selections stored in the data manager become sprites, tints and places on a
// character's renderers. Select only writes to the store; the look changes when Active is called
// or when the first frame runs. Each test then compares the renderers with the catalogue records
// held by the same store, so expected values follow the catalogue instead of being written out
// here. Sprites are compared by pointer, with an empty picture id standing for no sprite.
const engine::Sprite* Pic(const std::string& id) { return id.empty() ? nullptr : engine::Sprite::Get(id); }

// The raw pointers are owned by world_ and are valid only between SetUp and TearDown.
class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first so that it is in place before the data manager is created.
    dir_ = folder_.emplace("ko_look_").Path();
    world_ = std::make_unique<engine::World>();
    world_->AddSystem<engine::AnimatorSystem>();
    world_->BeginBuild();
    core_ = &world_->CreateObject("GameCore").AddComponent<core::GMCORE>();
    store_ = &world_->CreateObject("Data").AddComponent<data::GameManagerData>();
    first_ = &Character("First");
    world_->EndBuild();
  }
  void TearDown() override {
    // The world goes while its data folder still exists. Left to the destructor the order would be
    // the reverse, since folder_ is declared after world_ and members are destroyed last to first.
    world_.reset();
    folder_.reset();
  }

  // A character with every renderer of the look and an animator with "type".
  core::PlayItem& Character(const std::string& name) {
    auto& root = world_->CreateObject(name);
    // Built on the first call and kept for the whole program, so all characters in all tests share
    // one controller.
    static const auto controller = [] {
      engine::AnimatorControllerBuilder builder("Look");
      builder.Bool("type").State("Idle");
      return builder.Build();
    }();
    root.AddComponent<engine::Animator>(controller);
    auto& look = root.AddComponent<core::PlayItem>();
    // Gives each part its own child object, so moving or hiding one part leaves the others alone.
    auto renderer = [&](const char* what) {
      return &world_->CreateObject(what, &root.GetTransform()).AddComponent<SpriteRenderer>();
    };
    look.hatPos = renderer("hat");
    look.tatooPos = renderer("tattoo");
    look.head = renderer("head");
    look.body = renderer("body");
    look.leftArm = renderer("leftArm");
    look.leftLeg = renderer("leftLeg");
    look.leftLeg2 = renderer("leftLeg2");
    look.rightArm = renderer("rightArm");
    look.rightLeg = renderer("rightLeg");
    look.rightLeg2 = renderer("rightLeg2");
    look.leftGloves = renderer("leftGlove");
    look.rightGloves = renderer("rightGlove");
    // Taken by reference, so the pointers land in the look's own array and not in copies.
    for (auto& layer : look.clothes) layer = renderer("clothes");
    return look;
  }

  // Always writes all five selections, so nothing from an earlier case carries over. A test that
  // wants to change just one calls SetItemSelect itself.
  void Select(int hat, int tattoo, int gloves, int skin, int color) {
    store_->SetItemSelect(hat, "Hat");
    store_->SetItemSelect(tattoo, "Tatoo");
    store_->SetItemSelect(gloves, "Gloves");
    store_->SetItemSelect(skin, "Skin");
    store_->SetItemSelect(color, "Color");
  }
  void Step() { world_->RunFrame(1.0f / 60); }

  std::unique_ptr<engine::World> world_;
  core::GMCORE* core_ = nullptr;
  data::GameManagerData* store_ = nullptr;
  core::PlayItem* first_ = nullptr;
  std::optional<testing_support::TempDataDir> folder_;
  fs::path dir_;
};

// Select is not called: the zeros come from the fresh profile in the temporary folder.
TEST_F(LookTest, AllZeroHidesTheItemsAndTintsSkinZeroWithTheFirstColour) {
  Step();  // first frame: the look is applied
  EXPECT_FALSE(first_->hatPos->Enabled());
  EXPECT_FALSE(first_->tatooPos->Enabled());
  EXPECT_FALSE(first_->leftGloves->Enabled());
  EXPECT_FALSE(first_->rightGloves->Enabled());
  const data::CreateSkin& skin = store_->listSkin.front();
  // Selections are ids while the test reads the list by position, so the two must agree before the
  // record can serve as the expected value.
  ASSERT_EQ(skin.id, 0);
  EXPECT_EQ(first_->body->sprite, Pic(skin.body));
  EXPECT_EQ(first_->rightLeg2->sprite, Pic(skin.rightLeg2));
  EXPECT_EQ(first_->clothes[1]->sprite, Pic(skin.bodyClothes));
  for (SpriteRenderer* part : first_->Parts()) EXPECT_EQ(part->color, store_->listColor[0].myColor);
  // The clothes lie on the tinted body parts but keep their own colours.
  for (SpriteRenderer* layer : first_->clothes) EXPECT_EQ(layer->color, Color::White());
  EXPECT_EQ(first_->anim, first_->Object().GetComponent<engine::Animator>());
}

TEST_F(LookTest, SkinZeroNeverShowsTheTattooAnotherSkinShowsItAtItsPlace) {
  Select(0, 2, 0, 0, 0);
  Step();
  EXPECT_FALSE(first_->tatooPos->Enabled());
  // Only the skin changes. Tattoo 2 is still selected from before, so its appearance shows that
  // skin 0 hid it without clearing the selection.
  store_->SetItemSelect(1, "Skin");
  first_->Active();
  ASSERT_TRUE(first_->tatooPos->Enabled());
  const data::CreateItems& star = store_->listTatoo[2];
  ASSERT_EQ(star.id, 2);
  EXPECT_EQ(first_->tatooPos->sprite, Pic(star.sprite));
  // The record's place and turn are relative to the tattoo's parent, so local values are compared.
  const engine::Vec3 at = first_->tatooPos->GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(at.x, star.pos1.x);
  EXPECT_FLOAT_EQ(at.y, star.pos1.y);
  EXPECT_FLOAT_EQ(first_->tatooPos->GetTransform().LocalRotation(), star.rot1);
  EXPECT_EQ(first_->body->sprite, Pic(store_->listSkin[1].body));
}

// The tint of each skin under each kind of colour, and the tattoo's ink.
TEST_F(LookTest, ColourTintsSkinsUpToThreeAndInksTheTattooByLightness) {
  struct Case {
    int skin, color;
    bool tinted;
  };
  // Skins 3 and 4 sit on either side of the limit. Skin 3 with colour 0 takes that colour's tint,
  // while skin 4 stays white with both colour 0 and colour 10.
  const Case cases[] = {{1, 10, true}, {3, 0, true}, {4, 10, false}, {4, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skin " + std::to_string(c.skin) + ", colour " + std::to_string(c.color));
    // Hat, tattoo and gloves are all worn, so the checks below look at pieces that are in use.
    Select(1, 3, 2, c.skin, c.color);
    // Called directly, so the look is applied without running a frame.
    first_->Active();
    const data::CreateColor& colour = store_->listColor[static_cast<std::size_t>(c.color)];
    const Color tint = c.tinted ? colour.myColor : Color::White();
    for (SpriteRenderer* part : first_->Parts()) EXPECT_EQ(part->color, tint);
    for (SpriteRenderer* layer : first_->clothes) EXPECT_EQ(layer->color, Color::White());
    // The ink follows the selected colour even when the skin ignores it: skin 4 with colour 10 has
    // white parts, yet its tattoo is still inked by whether colour 10 is light.
    EXPECT_EQ(first_->tatooPos->color, colour.isLight ? Color::Black() : Color::White());
    EXPECT_EQ(first_->hatPos->color, Color::White());
    EXPECT_EQ(first_->leftGloves->color, Color::White());
  }
}

TEST_F(LookTest, GlovesAndHatShowTheirPictures) {
  Select(4, 0, 3, 1, 0);
  first_->Active();
  const data::CreateItems& gloves = store_->listGloves[3];
  EXPECT_TRUE(first_->leftGloves->Enabled());
  // One gloves record holds both hands: sprite1 is the left glove and sprite2 the right.
  EXPECT_EQ(first_->leftGloves->sprite, Pic(gloves.sprite1));
  EXPECT_EQ(first_->rightGloves->sprite, Pic(gloves.sprite2));
  const data::CreateItems& hat = store_->listItem[4];
  EXPECT_TRUE(first_->hatPos->Enabled());
  EXPECT_EQ(first_->hatPos->sprite, Pic(hat.sprite));
  EXPECT_FLOAT_EQ(first_->hatPos->GetTransform().LocalRotation(), hat.rot1);
}

// A colour number past a shortened catalogue is shown as colour 0; the
// stored number stays.
TEST_F(LookTest, ColourPastTheListShowsTheFirstColour) {
  Select(0, 1, 0, 1, 12);
  // Leaves colours 0 to 4, so the stored 12 has no entry. The cut comes after Select and before
  // Active, which has to cope with it.
  store_->listColor.resize(5);
  first_->Active();
  for (SpriteRenderer* part : first_->Parts()) EXPECT_EQ(part->color, store_->listColor[0].myColor);
  // The ink falls back together with the tint, so both come from colour 0.
  EXPECT_EQ(first_->tatooPos->color, store_->listColor[0].isLight ? Color::Black() : Color::White());
  EXPECT_EQ(store_->GetItemSelect("Color"), 12);
}

// A selection with no record keeps the piece as it was.
TEST_F(LookTest, SelectionWithoutRecordKeepsThePieceAsItWas) {
  Select(2, 0, 0, 1, 0);
  first_->Active();
  const engine::Sprite* worn = first_->hatPos->sprite;
  // A null sprite here would let the final comparison pass with no hat ever shown.
  ASSERT_NE(worn, nullptr);
  // Records 0 to 2 remain, and the next line takes id 2 away from the last of them, so the
  // selected hat matches nothing.
  store_->listItem.erase(store_->listItem.begin() + 3, store_->listItem.end());
  store_->listItem[2].id = 77;  // hat 2 no longer in the list
  first_->Active();
  EXPECT_TRUE(first_->hatPos->Enabled());
  EXPECT_EQ(first_->hatPos->sprite, worn);
}

TEST_F(LookTest, HatsBothSideSetsTypeInTheMenuOnly) {
  engine::Animator* anim = first_->Object().GetComponent<engine::Animator>();
  Step();
  // This test needs hat 1 to fit both sides and hat 2 not to, so a catalogue change that breaks
  // this stops it here.
  ASSERT_TRUE(store_->listItem[1].bothSide);
  core_->SetType(core::GMCORE::GameType::Menu);
  Select(1, 0, 0, 0, 0);
  first_->Active();
  EXPECT_TRUE(anim->GetBool("type"));
  // Taking the hat off hides it and leaves the flag.
  store_->SetItemSelect(0, "Hat");
  first_->Active();
  EXPECT_FALSE(first_->hatPos->Enabled());
  EXPECT_TRUE(anim->GetBool("type"));
  ASSERT_FALSE(store_->listItem[2].bothSide);
  store_->SetItemSelect(2, "Hat");
  first_->Active();
  // Hat 2 clears the flag, which also prepares the last step: hat 1 would set it again in the
  // menu, so a flag still false shows that a run leaves it alone.
  EXPECT_FALSE(anim->GetBool("type"));
  // In a run nothing is set.
  core_->SetType(core::GMCORE::GameType::Main);
  store_->SetItemSelect(1, "Hat");
  first_->Active();
  EXPECT_FALSE(anim->GetBool("type"));
}

TEST_F(LookTest, TwoCharactersShowTheSameLook) {
  // Added in a build of its own before any frame has run, so the single Step below gives both
  // characters their first look from the same selections.
  world_->BeginBuild();
  core::PlayItem& second = Character("Second");
  world_->EndBuild();
  Select(5, 4, 2, 2, 7);
  Step();
  const auto a = first_->Parts(), b = second.Parts();
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->sprite, b[i]->sprite);
    EXPECT_EQ(a[i]->color, b[i]->color);
    // The same index walks the clothes, so that array needs at least as many entries as Parts().
    EXPECT_EQ(first_->clothes[i]->sprite, second.clothes[i]->sprite);
  }
  EXPECT_EQ(first_->hatPos->sprite, second.hatPos->sprite);
  EXPECT_EQ(first_->tatooPos->sprite, second.tatooPos->sprite);
  EXPECT_EQ(first_->tatooPos->color, second.tatooPos->color);
  EXPECT_EQ(first_->leftGloves->sprite, second.leftGloves->sprite);
}

}  // namespace
