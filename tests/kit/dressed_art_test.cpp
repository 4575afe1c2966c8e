// The boxer's art as the game draws it: the body colours tint skin and never
// clothes, and every tattoo lies on the chest of every skin where the guard
// pose leaves it in view. Real rigs and real catalogue pictures, drawn on a
// software screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/boxer/boxer_rig.h"
#include "core/boxer/play_item.h"
#include "data/catalogue.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Color;
using render_test::Rgb;

constexpr int kW = 300, kH = 420;

class DressedArt : public ::testing::Test {
 protected:
  DressedArt() : screen_(kW, kH) {
    // The boxer stands at the origin, about 2.1 units tall.
    screen_.AddCamera(1.25f, 0.3f, 1.1f, Color{0.2f, 0.2f, 0.25f, 1});
  }

  core::BoxerRig Boxer(const data::CreateSkin& skin) {
    core::BoxerRig rig = core::BuildBoxerRig(screen_.World(), nullptr, skin, 0);
    look_ = &core::AddLook(rig);
    return rig;
  }
  // Takes the rig off the screen before the next picture.
  void Remove(core::BoxerRig& rig) {
    screen_.World().Destroy(*rig.root);
    screen_.Frame();
  }
  std::vector<Rgb> Shot() {
    screen_.Frame();
    std::vector<Rgb> out;
    out.reserve(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(screen_.Pixel(x, y));
    return out;
  }
  static int Spread(const Rgb& p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
  }
  static int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  // A pixel inside a flat patch: its eight neighbours look the same.
  static bool Flat(const std::vector<Rgb>& img, int x, int y) {
    if (x < 1 || y < 1 || x >= kW - 1 || y >= kH - 1) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Distance(img[y * kW + x], img[(y + dy) * kW + x + dx]) > 12) return false;
    return true;
  }

  render_test::Screen screen_;
  core::PlayItem* look_ = nullptr;
  const data::Catalogue& catalogue_ = data::SharedCatalogue();
};

// On skins 0–3, every flat coloured patch of the untinted boxer (trunks,
// boots, hair, mouthguard) keeps its colour under each of the body colours,
// while his skin takes it.
TEST_F(DressedArt, BodyColoursTintSkinAndNeverClothes) {
  data::Catalogue white = catalogue_;
  white.listColor = {data::CreateColor{0, true, Color::White()}};
  for (const data::CreateSkin& skin : catalogue_.listSkin) {
    if (skin.id > 3) continue;
    SCOPED_TRACE("skin " + std::to_string(skin.id));
    core::BoxerRig rig = Boxer(skin);
    core::LookChoice choice;
    choice.skin = skin.id;
    look_->Wear(choice, core::LookLists::Of(white));
    const std::vector<Rgb> plain = Shot();
    std::vector<int> clothes;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Spread(plain[y * kW + x]) >= 60 && Flat(plain, x, y)) clothes.push_back(y * kW + x);
    // Turned limbs are drawn with smooth (sampled) outlines, a pixel of
    // which is never flat, so the narrow boots and gloves of some skins
    // leave somewhat fewer flat pixels than upright pictures would.
    ASSERT_GT(clothes.size(), 700u) << "the boxer's clothes are not in view";
    for (const data::CreateColor& colour : catalogue_.listColor) {
      choice.color = colour.index;
      look_->Wear(choice, core::LookLists::Of(catalogue_));
      const std::vector<Rgb> tinted = Shot();
      std::size_t kept = 0, changed = 0;
      for (int i : clothes) kept += Distance(plain[static_cast<std::size_t>(i)], tinted[static_cast<std::size_t>(i)]) <= 6;
      for (std::size_t i = 0; i < plain.size(); ++i) changed += Distance(plain[i], tinted[i]) > 30;
      EXPECT_EQ(kept, clothes.size()) << "colour " << colour.index << " recolours clothes";
      const Color c = colour.myColor;
      if (std::min({c.r, c.g, c.b}) < 0.8f) {  // a colour far enough from white to see
        EXPECT_GT(changed, 2000u) << "colour " << colour.index << " does not reach the skin";
      }
    }
    Remove(rig);
  }
}

// Each tattoo on each skin that shows one: what it adds to the picture lies
// on the torso's own drawing and not on its clothes, and most of it is in
// view (not behind the near arm).
TEST_F(DressedArt, EveryTattooSitsOnTheChestOfEverySkin) {
  for (const data::CreateSkin& skin : catalogue_.listSkin) {
    if (skin.id == 0) continue;  // skin 0 never shows a tattoo
    core::BoxerRig rig = Boxer(skin);
    std::vector<engine::SpriteRenderer*> all;
    rig.root->GetComponentsInChildren(all);
    // The picture with only `shown` drawn.
    auto only = [&](std::initializer_list<engine::SpriteRenderer*> shown) {
      for (engine::SpriteRenderer* r : all) r->SetEnabled(std::find(shown.begin(), shown.end(), r) != shown.end());
      std::vector<Rgb> img = Shot();
      for (engine::SpriteRenderer* r : all) r->SetEnabled(true);
      return img;
    };
    for (const data::CreateItems& tattoo : catalogue_.listTatoo) {
      if (tattoo.id == 0) continue;
      SCOPED_TRACE("skin " + std::to_string(skin.id) + ", tattoo " + std::to_string(tattoo.id));
      core::LookChoice choice;
      choice.skin = skin.id;
      choice.tattoo = tattoo.id;
      look_->Wear(choice, core::LookLists::Of(catalogue_));
      look_->tatooPos->color = Color{1, 0, 0, 1};
      look_->tatooPos->SetEnabled(false);
      const std::vector<Rgb> bare = Shot();
      look_->tatooPos->SetEnabled(true);
      const std::vector<Rgb> inked = Shot();
      const std::vector<Rgb> alone = only({look_->tatooPos});
      const std::vector<Rgb> torso = only({look_->body});
      const std::vector<Rgb> clothes = only({look_->clothes[1]});
      const Rgb backdrop = alone[0];
      std::size_t size = 0, shown = 0, onTorso = 0;
      for (std::size_t i = 0; i < bare.size(); ++i) {
        size += Distance(alone[i], backdrop) > 40;
        if (Distance(bare[i], inked[i]) <= 40) continue;
        ++shown;
        onTorso += Distance(torso[i], backdrop) > 40 && Distance(clothes[i], backdrop) <= 40;
      }
      ASSERT_GT(size, 150u);
      EXPECT_GE(static_cast<double>(shown), 0.8 * static_cast<double>(size)) << "the tattoo is hidden";
      EXPECT_GE(static_cast<double>(onTorso), 0.97 * static_cast<double>(shown)) << "the tattoo leaves the chest";
    }
    Remove(rig);
  }
}

}  // namespace
