#include "core/object_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/camera_control.h"
#include "core/camera_follow.h"
#include "core/coin.h"
#include "core/hit_blink_particle.h"
#include "core/parallax_background.h"
#include "core/player.h"
#include "core/object_pool.h"
#include "core/smart_pool.h"
#include "data/game_manager_data.h"
#include "engine/scene/game_object.h"
#include "engine/platform/log.h"
#include "engine/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace core {
namespace {

constexpr int kSpareCoins = 20;
constexpr int kShift = 3;  // the pieces always seem to drop three slots

engine::SpriteRenderer* PictureOf(engine::GameObject& obj) {
  if (obj.GetTransform().ChildCount() == 0) return obj.GetComponent<engine::SpriteRenderer>();
  return obj.GetTransform().Child(0).Object().GetComponent<engine::SpriteRenderer>();
}

}  // namespace

void ObjectManager::Wake() { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }

void ObjectManager::FirstFrame() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store || store->listObject.empty()) {
    engine::log::Error("The column has no target kind to build: the catalogue's listObject is empty");
    return;
  }
  const int count = static_cast<int>(store->listObject.size());
  const int k = forcedKind >= 0 && forcedKind < count ? forcedKind : engine::random::Range(0, count);
  TheObject = &store->listObject[k];

  if (map && map->ChildCount() > 0)
    if (auto* bg = map->Child(0).Object().GetComponent<engine::SpriteRenderer>()) {
      bg->sprite = engine::Sprite::Get(TheObject->BG);
      // Whichever kind a later run picks, its backdrop is made ahead.
      bg->mayShow.clear();
      float side = 0;
      for (const data::CreateObject& other : store->listObject) {
        bg->mayShow.push_back({engine::Sprite::Get(other.BG)});
        side = std::max(side, std::fabs(other.posPlay.x));
      }
      // The camera follows the boxer, who stands on either side of the
      // column, within its height range: the backdrop is seen from there
      // only (the same range whichever kind a run picks).
      if (const CameraFollow* follow = CameraFollow::Instance()) {
        bg->seenFrom = engine::SpriteRenderer::CameraRange{{-side, follow->yMin}, {side, follow->yMax}};
        // The parallax strips, from the same places.
        if (cmr)
          if (auto* layers = cmr->Object().GetComponent<ParallaxBackground>()) layers->SeenFrom(-side, side);
      }
    }
  basePos = TheObject->basePos;
  burst_ = TheObject->effectHit.empty() ? nullptr : engine::Template::Find(TheObject->effectHit);
  if (burst_) SmartPool::Preload(*burst_, SmartPool::kStrikeEffectCopies);
  BuildColumn();
  if (Player* boxer = Player::Instance()) boxer->animInfo = &TheObject->posHit;
}

void ObjectManager::BuildColumn() {
  engine::World& world = GetWorld();
  const data::CreateObject& kind = *TheObject;
  const int n = kind.numberObject;
  listObj.reserve(static_cast<std::size_t>(n));
  // Every kind's pieces, at the scale that kind gives them, relative to this
  // kind's: made ahead for a later run.
  std::vector<engine::SpriteRenderer::Choice> pieceChoices;
  if (const data::GameManagerData* store = data::GameManagerData::Instance())
    for (const data::CreateObject& other : store->listObject)
      for (const std::string& id : other.sprite)
        if (kind.spriteSize.x != 0 && kind.spriteSize.y != 0)
          pieceChoices.push_back({engine::Sprite::Get(id), {other.spriteSize.x / kind.spriteSize.x,
                                                            other.spriteSize.y / kind.spriteSize.y}});
  for (int i = 0; i < n && piece; ++i) {
    engine::GameObject& p = world.Instantiate(*piece, map);
    p.GetTransform().SetLocalPosition({engine::random::Range(-xPos, xPos), basePos + kind.widthAheight.y * i, 0});
    if (engine::SpriteRenderer* picture = PictureOf(p)) {
      if (!kind.sprite.empty())
        picture->sprite = engine::Sprite::Get(kind.sprite[engine::random::Range(0, static_cast<int>(kind.sprite.size()))]);
      picture->sortingOrder = i;
      picture->GetTransform().SetLocalScale({kind.spriteSize.x, kind.spriteSize.y, 1});
      // One piece asks for them all: the others would ask the same.
      if (i == 0) picture->mayShow = pieceChoices;
    }
    listObj.push_back(&p);
  }
  // Room for every spare and live object up front: a strike never grows a list.
  listWeapon.reserve(static_cast<std::size_t>(n));
  listWeaponID.reserve(static_cast<std::size_t>(n));
  listPoolWeapon.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n && weapon; ++i) {
    engine::GameObject& w = world.Instantiate(*weapon, transPool);
    w.SetActive(false);
    listPoolWeapon.push_back(&w);
  }
  ListCoin.reserve(kSpareCoins);
  listPoolCoin.reserve(kSpareCoins);
  for (int i = 0; i < kSpareCoins && coin; ++i) {
    engine::GameObject& c = world.Instantiate(*coin, transPool);
    c.SetActive(false);
    if (Coin* info = c.GetComponent<Coin>()) info->display = display;
    listPoolCoin.push_back(&c);
  }
  if (Player* boxer = Player::Instance()) {
    boxer->GetTransform().SetPosition({-kind.posPlay.x, kind.posPlay.y, boxer->GetTransform().Position().z});
    boxer->GetTransform().SetLocalScale({1, 1, 1});
  }
  if (top) top->color = kind.colorTop;
  if (bot) bot->color = kind.colorBot;
  // The shadow is placed before the camera measures the distance to it.
  if (shadow && !listObj.empty()) {
    shadow->GetTransform().SetLocalScale({kind.sizeShadow.x, kind.sizeShadow.y, 1});
    shadow->GetTransform().SetPosition(
        {listObj[0]->GetTransform().Position().x, basePos - kind.posShadow, shadow->GetTransform().Position().z});
  }
  if (cmr) cmr->Active();
}

void ObjectManager::RemoveWeaponAt(std::size_t i) {
  engine::GameObject* w = listWeapon[i];
  listWeapon.erase(listWeapon.begin() + static_cast<std::ptrdiff_t>(i));
  listWeaponID.erase(listWeaponID.begin() + static_cast<std::ptrdiff_t>(i));
  RemoveObj(*w, RemovalKind::Weapon);
}

void ObjectManager::RefeshObjPos(int hitPos, float hitside) {
  if (!TheObject || listObj.empty()) return;
  const data::CreateObject& kind = *TheObject;
  const int n = static_cast<int>(listObj.size());
  const int reach = static_cast<int>(kind.hitForce.size());

  // 1. Knock off the weapons of the struck slots.
  for (int j = 0; j < reach; ++j) {
    const int slot = hitPos - 1 + j;
    for (std::size_t i = listWeapon.size(); i-- > 0;)
      if (listWeaponID[i] == slot) RemoveWeaponAt(i);
  }

  // 2. The burst where the strike lands, read before any piece moves.
  if (burst_ && hitPos >= 0 && hitPos < n) {
    engine::GameObject& fx = SmartPool::Spawn(*burst_, listObj[hitPos]->GetTransform().Position(), 0);
    fx.GetTransform().SetLocalScale({hitside, 1, 1});
    if (ObjectPool* timer = fx.GetComponent<ObjectPool>()) timer->DestroySelf();
    if (HitBlinkParticle* blink = fx.GetComponent<HitBlinkParticle>()) blink->Active();
  }

  // 3. Shift the pieces: each takes the offset of the piece three above it.
  for (int i = std::max(hitPos - 1, 0); i < n; ++i) {
    engine::Transform& t = listObj[i]->GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    const float x = i < n - kShift ? listObj[i + kShift]->GetTransform().LocalPosition().x
                                   : engine::random::Range(-xPos, xPos);
    t.SetLocalPosition({x, p.y, 0});
  }

  // 4. The shadow follows the lowest piece.
  if (shadow)
    shadow->GetTransform().SetPosition(
        {listObj[0]->GetTransform().Position().x, basePos - kind.posShadow, shadow->GetTransform().Position().z});

  // 5. Weapons ride down; those below slot 0 leave.
  for (std::size_t i = listWeapon.size(); i-- > 0;) {
    const int slot = listWeaponID[i] - kind.posWea;
    if (slot < 0) {
      RemoveWeaponAt(i);
      continue;
    }
    engine::Transform& t = listWeapon[i]->GetTransform();
    t.SetPosition({t.Position().x, listObj[slot]->GetTransform().Position().y, 0});
    listWeaponID[i] = slot;
  }

  // 6. Coins ride down too.
  for (std::size_t i = ListCoin.size(); i-- > 0;) {
    engine::GameObject* c = ListCoin[i];
    Coin* info = c->GetComponent<Coin>();
    const int slot = (info ? info->id : 0) - kind.posWea;
    if (slot < 0) {
      RemoveObj(*c, RemovalKind::Coin);
      continue;
    }
    engine::Transform& t = c->GetTransform();
    const engine::Vec3 p = t.Position();
    t.SetPosition({p.x, listObj[slot]->GetTransform().Position().y, p.z});
    if (info) info->id = slot;
  }

  // 7. Who enters: a weapon every second strike, a coin maybe every fourth.
  ++countWea;
  const int d = engine::random::Range(0, 2);
  const int e = engine::random::Range(0, 2);
  const float s = d == 1 ? -1.0f : 1.0f;
  const engine::Vec3 topPos = listObj[n - 1]->GetTransform().Position();

  // 8. A new weapon at the top, on side s.
  if (countWea % 2 == 0 && !listPoolWeapon.empty()) {
    engine::GameObject* w = listPoolWeapon.front();
    listPoolWeapon.erase(listPoolWeapon.begin());
    InstantObj(*w, {topPos.x + s * kind.widthAheight.x * 0.5f, topPos.y, topPos.z});
    w->GetTransform().SetLocalScale({s, 1, 1});
    listWeaponID.push_back(n - 1);
    listWeapon.push_back(w);
  }

  // 9. A new coin at the top, opposite the weapon side.
  if (e == 1 && countWea % 4 == 0 && !listPoolCoin.empty()) {
    engine::GameObject* c = listPoolCoin.front();
    listPoolCoin.erase(listPoolCoin.begin());
    InstantObj(*c, {topPos.x - s * kind.coinPos.x * 0.5f, topPos.y, topPos.z - 5});
    if (Coin* info = c->GetComponent<Coin>()) info->id = n - 1;
    ListCoin.push_back(c);
  }
}

void ObjectManager::Reborn() {
  for (engine::GameObject* w : listWeapon) RemoveObj(*w, RemovalKind::Weapon);
  listWeapon.clear();
  listWeaponID.clear();
}

void ObjectManager::RemoveObj(engine::GameObject& obj, RemovalKind index) {
  obj.SetActive(false);
  if (transPool) obj.GetTransform().SetParent(transPool);
  if (index == RemovalKind::Weapon) {
    listPoolWeapon.push_back(&obj);
  } else if (index == RemovalKind::Coin) {
    listPoolCoin.push_back(&obj);
    std::erase(ListCoin, &obj);
  }
}

void ObjectManager::InstantObj(engine::GameObject& obj, engine::Vec3 pos) {
  obj.GetTransform().SetParent(nullptr);
  obj.GetTransform().SetPosition(pos);
  obj.SetActive(true);
}

}  // namespace core
