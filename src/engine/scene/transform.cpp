/*
 * Computes world values by walking the parent chain, and turns world values given to the setters
 * back into local ones. A root's sibling list is the World's root list, so re-parenting and
 * reordering treat roots and children alike. SetParent also reaches into the life cycle: it
 * activates or deactivates the subtree when the move changes whether the object is active.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct Decomposed {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

Decomposed Decompose(const Affine2D& m) {
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  // With a = -2, b = c = 0 and d = 3 the determinant is -6, so the result is angle 0 and scale
  // (-2, 3).
  const bool mirrored = (m.a * m.d - m.b * m.c) < 0;
  // A mirrored basis is read as a negative x scale, the way sprites flip.
  const float rot = mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a);
  return {{m.tx, m.ty, m.tz}, rot / kDegToRad, {mirrored ? -sx : sx, sy, 1}};
}

}  // namespace

Affine2D Transform::LocalToWorld() const {
  Affine2D m = Affine2D::Make(localPosition_, localRotation_, localScale_);
  for (const Transform* p = parent_; p; p = p->parent_)
    m = Affine2D::Make(p->localPosition_, p->localRotation_, p->localScale_) * m;
  return m;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->LocalToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->LocalToWorld().Inverse().Apply(world) : world;
}

float Transform::Rotation() const {
  float r = localRotation_;
  // Angles add up without wrapping: 350 under a parent at 20 gives 370.
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->Rotation() : 0.0f);
}

Vec2 Transform::LossyScale() const { return LocalToWorld().Scale(); }

std::vector<Transform*>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : owner_.GetWorld().roots_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  assert(!parent || !parent->IsChildOf(*this));  // would make a cycle
  const bool wasActive = owner_.ActiveInHierarchy();
  // Taken before parent_ changes, because LocalToWorld walks the current parents.
  const Affine2D world = LocalToWorld();

  // SiblingList depends on parent_, so the old entry has to go before the new parent is set.
  auto& oldList = SiblingList();
  oldList.erase(std::find(oldList.begin(), oldList.end(), this));
  parent_ = parent;
  SiblingList().push_back(this);

  if (keepWorld) {
    const Affine2D local = parent_ ? parent_->LocalToWorld().Inverse() * world : world;
    const Decomposed d = Decompose(local);
    localPosition_ = d.position;
    localRotation_ = d.rotation;
    // The 2D matrix carries no z scale, so the local one is kept.
    localScale_ = {d.scale.x, d.scale.y, localScale_.z};
  }
  const bool isActive = owner_.ActiveInHierarchy();
  // Callbacks run last, when lists and local values are final.
  if (wasActive != isActive) {
    if (isActive)
      owner_.GetWorld().ActivateTree(owner_);
    else
      owner_.GetWorld().DeactivateTree(owner_);
  }
}

std::size_t Transform::SiblingIndex() const {
  const auto& list = SiblingList();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  list.erase(it);
  // The index counts positions after removal: moving A to 2 in [A, B, C] gives [B, C, A].
  // SetAsLastSibling passes 3 there, which is clamped to 2.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SiblingList().size()); }

// An object counts as a child of itself, which lets SetParent's assertion reject that case too.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
