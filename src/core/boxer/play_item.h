// Dresses a character in what the player has chosen: the skin (eight
// body-part pictures, each with an optional clothes layer over it), the body
// colour, and the hat, tattoo and gloves, each of which may be absent. Every
// character that carries it (the menu's boxer, the dressing room's, the boxer
// in a run) shows the same look, read from the profile's selections and the
// catalogue; nothing else is kept, so every Active() re-applies all of it.
//
// Rules of the look:
// - A selection of 0 hides the hat, the tattoo or the gloves; a selection
//   with no catalogue record leaves that piece as it was.
// - Skin 0 never shows a tattoo, whatever tattoo is selected.
// - The colour tints the eight body parts, never their clothes layers, the
//   hat or the gloves; skins above 3 keep their own colours (drawn white).
//   The tattoo is inked black over a light colour and white over a dark one.
// - A colour number outside the catalogue's list (a list shortened after the
//   profile was saved) is shown as colour 0; the profile is not changed.
// - The worn hat's `bothSide` goes to the animator's "type" only while the
//   game is in the menu, and only when the hat was found.
#pragma once

#include <array>

#include "core/boxer/look_lists.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace core {

// The look to wear: an id per kind and the colour's position.
struct LookChoice {
  int hat = 0;
  int tattoo = 0;
  int gloves = 0;
  int skin = 0;
  int color = 0;
};

// The look the player has stored: the profile's selection of every kind.
LookChoice StoredLook(const data::GameManagerData& store);

class PlayItem : public engine::Component {
 public:
  PlayItem() = default;

  // The character's renderers, set by the scene that builds him.
  engine::SpriteRenderer* hatPos = nullptr;
  engine::SpriteRenderer* tatooPos = nullptr;
  engine::SpriteRenderer* head = nullptr;
  engine::SpriteRenderer* body = nullptr;
  engine::SpriteRenderer* leftArm = nullptr;
  engine::SpriteRenderer* leftLeg = nullptr;
  engine::SpriteRenderer* leftLeg2 = nullptr;
  engine::SpriteRenderer* rightArm = nullptr;
  engine::SpriteRenderer* rightLeg = nullptr;
  engine::SpriteRenderer* rightLeg2 = nullptr;
  engine::SpriteRenderer* leftGloves = nullptr;
  engine::SpriteRenderer* rightGloves = nullptr;
  // The untinted clothes layer over each body part, in the order of the
  // fields above (head, body, leftArm, leftLeg, leftLeg2, rightArm,
  // rightLeg, rightLeg2); null where a character has none.
  std::array<engine::SpriteRenderer*, 8> clothes{};
  // The character's animator (same object); taken on the first frame or on
  // first need.
  engine::Animator* anim = nullptr;

  // Applies the whole look from the player's selections
  // (GameManagerData.GetItemSelect) and the data manager's catalogue.
  virtual void Active();
  // Applies the look `choice` from `lists` (what Active does with the
  // profile's choice; the contact sheet shows its own).
  void Wear(const LookChoice& choice, const LookLists& lists);
  // Sets the animator's "type" to `type` while the game is in the menu.
  virtual void ChangeAnim(bool type);

  // The eight body-part renderers in the clothes order.
  std::array<engine::SpriteRenderer*, 8> Parts() const;

 protected:
  void FirstFrame() override;

 private:
  void ChangeColor(const LookChoice& choice, const LookLists& lists);
};

}  // namespace core
