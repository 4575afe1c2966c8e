/*
 * Turns stored selections into sprites, places and colours on a character's renderers. FirstFrame
 * calls Active, which reads the choice and the lists from the data manager and hands both to Wear;
 * Wear sets the pieces one by one and ends with ChangeColor. Parts, PartPictures, ClothesPictures
 * and the clothes array are paired by index, so all four must keep the same order.
 */
#include "core/boxer/play_item.h"

#include "core/gmcore.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace core {
namespace {

// Matches by id, not by position, and the first match wins; null when the id is not listed.
const data::CreateItems* FindItem(std::span<const data::CreateItems> list, int id) {
  for (const data::CreateItems& item : list)
    if (item.id == id) return &item;
  return nullptr;
}

const data::CreateSkin* FindSkin(std::span<const data::CreateSkin> list, int id) {
  for (const data::CreateSkin& skin : list)
    if (skin.id == id) return &skin;
  return nullptr;
}

// An empty reference gives null, which clears the renderer's picture without a sprite lookup.
const engine::Sprite* SpriteOf(const data::SpriteRef& ref) { return ref.empty() ? nullptr : engine::Sprite::Get(ref); }

void Show(engine::SpriteRenderer* r, bool shown) {
  if (r) r->SetEnabled(shown);
}

// A worn hat or tattoo: its picture, and its place and turn on the character.
void Place(engine::SpriteRenderer* r, const data::CreateItems& item) {
  if (!r) return;
  r->sprite = SpriteOf(item.sprite);
  r->GetTransform().SetLocalPosition({item.pos1.x, item.pos1.y, 0});
  r->GetTransform().SetLocalRotation(item.rot1);
}

// The pointers lead into `s` and are good only as long as that record is.
std::array<const data::SpriteRef*, 8> PartPictures(const data::CreateSkin& s) {
  return {&s.head, &s.body, &s.leftArm, &s.leftLeg, &s.leftLeg2, &s.rightArm, &s.rightLeg, &s.rightLeg2};
}

std::array<const data::SpriteRef*, 8> ClothesPictures(const data::CreateSkin& s) {
  return {&s.headClothes,     &s.bodyClothes,     &s.leftArmClothes,  &s.leftLegClothes,
          &s.leftLeg2Clothes, &s.rightArmClothes, &s.rightLegClothes, &s.rightLeg2Clothes};
}

}  // namespace

std::array<engine::SpriteRenderer*, 8> PlayItem::Parts() const {
  return {head, body, leftArm, leftLeg, leftLeg2, rightArm, rightLeg, rightLeg2};
}

// Active can run before the animator is fetched because ChangeAnim fetches it on need; the second
// step covers a look that never reached ChangeAnim.
void PlayItem::FirstFrame() {
  Active();
  if (!anim) anim = Object().GetComponent<engine::Animator>();
}

LookChoice StoredLook(const data::GameManagerData& store) {
  LookChoice choice;
  choice.hat = store.GetItemSelect("Hat");
  choice.tattoo = store.GetItemSelect("Tatoo");
  choice.gloves = store.GetItemSelect("Gloves");
  choice.skin = store.GetItemSelect("Skin");
  choice.color = store.GetItemSelect("Color");
  return choice;
}

// Without a data manager the character keeps what he already wears.
void PlayItem::Active() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  Wear(StoredLook(*store), LookLists::Of(*store));
}

void PlayItem::Wear(const LookChoice& choice, const LookLists& lists) {
  if (choice.hat == 0) {
    Show(hatPos, false);
  } else {
    // Enabled before the lookup, so an id without a record shows whatever picture the renderer
    // last held.
    Show(hatPos, true);
    if (const data::CreateItems* hat = FindItem(lists.listItem, choice.hat)) {
      Place(hatPos, *hat);
      ChangeAnim(hat->bothSide);
    }
  }

  if (choice.tattoo == 0) {
    Show(tatooPos, false);
  } else {
    Show(tatooPos, true);
    if (const data::CreateItems* tattoo = FindItem(lists.listTatoo, choice.tattoo)) Place(tatooPos, *tattoo);
  }

  if (choice.gloves == 0) {
    Show(leftGloves, false);
    Show(rightGloves, false);
  } else {
    Show(leftGloves, true);
    Show(rightGloves, true);
    // Gloves change only their pictures; unlike the hat and the tattoo they stay where their
    // renderers were placed.
    if (const data::CreateItems* gloves = FindItem(lists.listGloves, choice.gloves)) {
      if (leftGloves) leftGloves->sprite = SpriteOf(gloves->sprite1);
      if (rightGloves) rightGloves->sprite = SpriteOf(gloves->sprite2);
    }
  }

  // Skin 0 is looked up like any other id; an id that is not found leaves all part and clothes
  // pictures alone.
  if (const data::CreateSkin* skin = FindSkin(lists.listSkin, choice.skin)) {
    const auto parts = Parts();
    const auto pictures = PartPictures(*skin), layers = ClothesPictures(*skin);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i]) parts[i]->sprite = SpriteOf(*pictures[i]);
      if (clothes[i]) clothes[i]->sprite = SpriteOf(*layers[i]);
    }
  }

  // Has to follow the tattoo step above, which may just have enabled the renderer.
  if (choice.skin == 0) Show(tatooPos, false);
  ChangeColor(choice, lists);
}

void PlayItem::ChangeColor(const LookChoice& choice, const LookLists& lists) {
  // A colour number past the list (the catalogue was shortened after the
  // profile was saved) shows the first colour rather than reading past it.
  const std::size_t at = choice.color >= 0 && static_cast<std::size_t>(choice.color) < lists.listColor.size()
                             ? static_cast<std::size_t>(choice.color)
                             : 0;
  // With no colours at all `c` is null, and both the tattoo and the body parts are drawn white.
  const data::CreateColor* c = lists.listColor.empty() ? nullptr : &lists.listColor[at];
  if (tatooPos) tatooPos->color = c && c->isLight ? engine::Color::Black() : engine::Color::White();
  // Skin 3 still takes the chosen colour, skin 4 is drawn white; the tattoo's ink above follows
  // the colour in both cases.
  const engine::Color tint = !c || choice.skin > 3 ? engine::Color::White() : c->myColor;
  for (engine::SpriteRenderer* part : Parts())
    if (part) part->color = tint;
  for (engine::SpriteRenderer* layer : clothes)
    if (layer) layer->color = engine::Color::White();
}

// Wear may call this before FirstFrame has set `anim`, hence the lookup here. Without an animator
// or a GMCORE instance nothing is sent.
void PlayItem::ChangeAnim(bool type) {
  if (!anim) anim = Object().GetComponent<engine::Animator>();
  const GMCORE* core = GMCORE::Instance();
  if (anim && core && core->currentType == GMCORE::GameType::Menu) anim->SetBool("type", type);
}

}  // namespace core
