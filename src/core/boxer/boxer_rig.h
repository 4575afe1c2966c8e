// The boxer's cut-out rig, built from assets/rig/boxer.json: a joint object
// per body part (rotated by the animations about the part's pivot) with the
// part's picture on a child, and the anchors of hat, tattoo and gloves.
//
//   Boxer (origin: the ground point under him)
//     body                 joint
//       body.pic           SpriteRenderer, offset so the joint is the pivot
//         body.clothes     SpriteRenderer of the untinted layer over it
//       head, leftArm, rightArm, leftLeg, rightLeg   joints
//         leftLeg2 / rightLeg2 under the thighs
//         hat (on head), leftGlove / rightGlove (on the arms), tattoo (on body)
#pragma once

#include <array>
#include <string>

#include "data/create_skin.h"
#include "engine/scene/world.h"

namespace engine {
class SpriteRenderer;
}

namespace core {

class PlayItem;

inline constexpr std::array<const char*, 8> kBoxerParts = {"head",     "body",    "leftArm",  "leftLeg",
                                                           "leftLeg2", "rightArm", "rightLeg", "rightLeg2"};

struct BoxerRig {
  engine::GameObject* root = nullptr;
  std::array<engine::GameObject*, 8> joints{};            // in kBoxerParts order
  std::array<engine::SpriteRenderer*, 8> pictures{};      // in kBoxerParts order
  std::array<engine::SpriteRenderer*, 8> clothes{};       // over each picture, same order
  engine::SpriteRenderer* hat = nullptr;
  engine::SpriteRenderer* tattoo = nullptr;
  engine::SpriteRenderer* leftGlove = nullptr;
  engine::SpriteRenderer* rightGlove = nullptr;

  engine::GameObject* Joint(std::string_view part) const;
};

// Builds the rig under `parent` wearing `skin`; sorting orders are the rig's
// plus `sortingBase`. The anchors start empty (nothing worn). A missing or
// malformed rig file is reported and gives a rig without parts.
BoxerRig BuildBoxerRig(engine::World& world, engine::Transform* parent, const data::CreateSkin& skin, int sortingBase);

// Puts the pictures of `skin` on the rig's parts and their clothes layers.
void WearSkin(BoxerRig& rig, const data::CreateSkin& skin);

// Gives the rig the character look, wired to its renderers; it dresses him
// in the player's choice on his first frame.
PlayItem& AddLook(BoxerRig& rig);

// The path of a joint below the rig's root, as animation clips name it
// ("body/rightArm", "body/leftLeg/leftLeg2").
std::string JointPath(std::string_view part);

}  // namespace core
