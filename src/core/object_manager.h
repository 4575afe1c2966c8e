// The column the boxer punches. It never moves its pieces up or down: after
// each strike every piece from the struck one up takes the horizontal offset
// of the piece three slots above it, which reads as a drop of three pieces,
// while weapons and coins ride down `posWea` slots and new ones enter at the
// top. The pieces, the spare weapons and the spare coins are made once when
// the scene starts and recycled; a strike makes no object.
#pragma once

#include <vector>

#include "data/create_object.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "engine/scene/template.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace core {

class CameraControl;
class RunDisplay;

// What a parked object was, for ObjectManager::RemoveObj; the values are the
// kinds the column's pieces were written with.
enum class RemovalKind : int {
  Piece = 0,   // a flying piece of the column: parked only
  Weapon = 1,  // back to the spare weapons
  Coin = 2,    // out of the live coins, back to the spare coins
};

class ObjectManager : public engine::Component, public engine::SingleInstance<ObjectManager> {
 public:
  // The objects in these lists are made by this manager and live exactly as
  // long as its scene, so plain pointers are safe.
  const data::CreateObject* TheObject = nullptr;  // the target kind of this scene load
  const engine::Template* piece = nullptr;        // one piece; its first child draws the picture
  const engine::Template* weapon = nullptr;       // tagged "Weapon"
  const engine::Template* coin = nullptr;         // tagged "Coin", carries a Coin
  float xPos = 0.16f;                             // largest horizontal offset of a piece
  std::vector<engine::GameObject*> listObj;       // pieces, slot order
  std::vector<engine::GameObject*> listWeapon;    // live weapons
  std::vector<int> listWeaponID;                  // slot of each live weapon
  std::vector<engine::GameObject*> ListCoin;      // live coins
  std::vector<engine::GameObject*> listPoolWeapon;  // spare weapons, taken from the front
  std::vector<engine::GameObject*> listPoolCoin;    // spare coins, taken from the front
  engine::Transform* transPool = nullptr;         // where spares are parked
  engine::Transform* map = nullptr;               // holder of the pieces; first child draws the background
  engine::GameObject* shadow = nullptr;
  CameraControl* cmr = nullptr;
  RunDisplay* display = nullptr;                  // the run's HUD, handed to every coin; set by the scene builder
  engine::SpriteRenderer* top = nullptr;
  engine::SpriteRenderer* bot = nullptr;
  int countWea = 0;
  float basePos = 0;

  // Picks this target kind instead of a random one (tests, demos); -1 random.
  static inline int forcedKind = -1;

  // One strike at slot `hitPos` from side `hitside` (+1 after a left tap).
  virtual void RefeshObjPos(int hitPos, float hitside);
  // The continue: every live weapon back to the spares; coins stay.
  virtual void Reborn();
  // Parks `obj` (inactive, under the pool) and files it by its kind.
  void RemoveObj(engine::GameObject& obj, RemovalKind index);
  // Detaches `obj`, puts it at world position `pos` and activates it.
  static void InstantObj(engine::GameObject& obj, engine::Vec3 pos);

 protected:
  void Wake() override;
  void FirstFrame() override;

 private:
  void BuildColumn();
  void RemoveWeaponAt(std::size_t i);
  const engine::Template* burst_ = nullptr;  // TheObject->effectHit, resolved once
};

}  // namespace core
