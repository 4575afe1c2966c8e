/*
 * Builds the boxer's tree of objects from the shared rig file, dresses it in a skin and wires it
 * to a PlayItem. BuildBoxerRig makes the part joints first, then the anchors, and lets WearSkin
 * fill in the pictures; AddLook copies the finished renderer pointers, so it has to come after. A
 * part's position in kBoxerParts is the index that ties joints, pictures, clothes layers and skin
 * fields together.
 */
#include "core/boxer/boxer_rig.h"

#include "core/boxer/play_item.h"
#include "core/boxer/rig_file.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace core {
namespace {

// Gives -1 for a name outside kBoxerParts, anchors such as "hat" included, so callers test the
// result before using it as an array index.
int PartIndex(std::string_view name) {
  for (std::size_t i = 0; i < kBoxerParts.size(); ++i)
    if (name == kBoxerParts[i]) return static_cast<int>(i);
  return -1;
}

// The case numbers are positions in kBoxerParts; a change of order there must be made here and in
// ClothesSprite too.
const std::string& SkinSprite(const data::CreateSkin& skin, int index) {
  switch (index) {
    case 0: return skin.head;
    case 1: return skin.body;
    case 2: return skin.leftArm;
    case 3: return skin.leftLeg;
    case 4: return skin.leftLeg2;
    case 5: return skin.rightArm;
    case 6: return skin.rightLeg;
    default: return skin.rightLeg2;
  }
}

const std::string& ClothesSprite(const data::CreateSkin& skin, int index) {
  switch (index) {
    case 0: return skin.headClothes;
    case 1: return skin.bodyClothes;
    case 2: return skin.leftArmClothes;
    case 3: return skin.leftLegClothes;
    case 4: return skin.leftLeg2Clothes;
    case 5: return skin.rightArmClothes;
    case 6: return skin.rightLegClothes;
    default: return skin.rightLeg2Clothes;
  }
}

const RigPart* FindPart(std::string_view name) {
  for (const RigPart& p : SharedRig().parts)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

// Null both for an unknown name and for a part that BuildBoxerRig has not made.
engine::GameObject* BoxerRig::Joint(std::string_view part) const {
  const int i = PartIndex(part);
  return i < 0 ? nullptr : joints[static_cast<std::size_t>(i)];
}

// Walks up the parents and puts each in front: "leftLeg2" becomes "leftLeg/leftLeg2", then
// "body/leftLeg/leftLeg2", and stops at body, whose parent is empty. A name that is not in the
// file's parts comes back unchanged.
std::string JointPath(std::string_view part) {
  std::string path(part);
  for (const RigPart* p = FindPart(part); p && !p->parent.empty(); p = FindPart(p->parent)) path = p->parent + "/" + path;
  return path;
}

BoxerRig BuildBoxerRig(engine::World& world, engine::Transform* parent, const data::CreateSkin& skin, int sortingBase) {
  BoxerRig rig;
  rig.root = &world.CreateObject("Boxer", parent);
  const RigFile& file = SharedRig();
  // Parents come before their children in the file; look joints up as we go.
  auto jointOf = [&rig](std::string_view name) -> engine::GameObject* {
    if (name.empty()) return rig.root;
    return rig.Joint(name);
  };
  for (const RigPart& p : file.parts) {
    const int index = PartIndex(p.name);
    engine::GameObject* up = jointOf(p.parent);
    if (index < 0 || !up) {
      engine::log::Error("rig/boxer.json: part \"" + p.name + "\" is unknown or comes before its parent \"" + p.parent +
                         "\"; skipped");
      // The skipped part's slots stay null, so parts that name it as parent are skipped in turn.
      continue;
    }
    // The joint carries the bare part name because animation clips find it by the path that
    // JointPath spells.
    engine::GameObject& joint = world.CreateObject(p.name, &up->GetTransform());
    joint.GetTransform().SetLocalPosition({p.position.x, p.position.y, 0});
    joint.GetTransform().SetLocalRotation(p.rotation);
    engine::GameObject& pic = world.CreateObject(p.name + ".pic", &joint.GetTransform());
    // Shifts the picture so that its pivot lands on the joint: pivot (0.5, 1) with size (1, 2)
    // gives (0, -1), a picture hanging below its joint, while a centred pivot gives no shift.
    pic.GetTransform().SetLocalPosition({(0.5f - p.pivot.x) * p.size.x, (0.5f - p.pivot.y) * p.size.y, 0});
    auto& sr = pic.AddComponent<engine::SpriteRenderer>();
    sr.sortingOrder = sortingBase + p.order;
    // Same order, drawn after its part (the later object wins a tie).
    auto& clothes = world.CreateObject(p.name + ".clothes", &pic.GetTransform()).AddComponent<engine::SpriteRenderer>();
    clothes.sortingOrder = sr.sortingOrder;
    rig.joints[static_cast<std::size_t>(index)] = &joint;
    rig.pictures[static_cast<std::size_t>(index)] = &sr;
    rig.clothes[static_cast<std::size_t>(index)] = &clothes;
  }
  // Anchors can hang from any part, as all joints exist by now, but not from another anchor, since
  // jointOf searches only the parts.
  for (const RigPart& a : file.anchors) {
    engine::GameObject* up = jointOf(a.parent);
    if (!up) continue;
    engine::GameObject& anchor = world.CreateObject(a.name, &up->GetTransform());
    anchor.GetTransform().SetLocalPosition({a.position.x, a.position.y, 0});
    anchor.GetTransform().SetLocalRotation(a.rotation);
    auto& sr = anchor.AddComponent<engine::SpriteRenderer>();
    sr.sortingOrder = sortingBase + a.order;
    if (a.name == "hat") rig.hat = &sr;
    if (a.name == "tattoo") rig.tattoo = &sr;
    if (a.name == "leftGlove") rig.leftGlove = &sr;
    if (a.name == "rightGlove") rig.rightGlove = &sr;
  }
  WearSkin(rig, skin);
  return rig;
}

// An empty id clears the sprite, so a clothes layer of the previous skin does not stay on.
// Renderers of skipped parts are null and passed over.
void WearSkin(BoxerRig& rig, const data::CreateSkin& skin) {
  auto put = [](engine::SpriteRenderer* r, const std::string& id) {
    if (r) r->sprite = id.empty() ? nullptr : engine::Sprite::Get(id);
  };
  for (std::size_t i = 0; i < rig.pictures.size(); ++i) {
    put(rig.pictures[i], SkinSprite(skin, static_cast<int>(i)));
    put(rig.clothes[i], ClothesSprite(skin, static_cast<int>(i)));
  }
}

PlayItem& AddLook(BoxerRig& rig) {
  auto& look = rig.root->AddComponent<PlayItem>();
  look.hatPos = rig.hat;
  look.tatooPos = rig.tattoo;
  look.leftGloves = rig.leftGlove;
  look.rightGloves = rig.rightGlove;
  // kBoxerParts and the look's clothes share one order.
  look.head = rig.pictures[0];
  look.body = rig.pictures[1];
  look.leftArm = rig.pictures[2];
  look.leftLeg = rig.pictures[3];
  look.leftLeg2 = rig.pictures[4];
  look.rightArm = rig.pictures[5];
  look.rightLeg = rig.pictures[6];
  look.rightLeg2 = rig.pictures[7];
  look.clothes = rig.clothes;
  return look;
}

}  // namespace core
