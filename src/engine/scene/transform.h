// Where a scene object sits: local position, rotation (degrees about the axis
// facing the viewer) and scale relative to its parent, and its place among
// its parent's ordered children. World values are derived on each request by
// walking up the parents, so they are never stale.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Object() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World position and rotation; setting them keeps the parent and adjusts
  // the local values.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  // Scale in the world (product of the chain of local scales).
  Vec2 LossyScale() const;

  // Local-to-world transform of this object, and the inverse.
  Affine2D LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

  Transform* Parent() const { return parent_; }
  // Re-parents (null: to the scene root). With `keepWorld` the world position,
  // rotation and scale stay as they were; otherwise the local values stay.
  // The object becomes its new parent's last child.
  void SetParent(Transform* parent, bool keepWorld = true);

  std::size_t ChildCount() const { return children_.size(); }
  // The child at `index` in drawing and enumeration order.
  Transform& Child(std::size_t index) const { return *children_.at(index); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Position among the parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  std::vector<Transform*>& SiblingList() const;

  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
