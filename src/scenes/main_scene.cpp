#include "scenes/main_scene.h"

#include <string>

#include "bot/auto_player.h"
#include "core/camera_control.h"
#include "core/camera_follow.h"
#include "core/back_to_master.h"
#include "core/coin.h"
#include "core/hit_blink_particle.h"
#include "core/object_manager.h"
#include "core/parallax_background.h"
#include "core/parallax_camera.h"
#include "core/parallax_layer.h"
#include "core/player.h"
#include "core/run_report.h"
#include "core/screen_scale.h"
#include "core/object_pool.h"
#include "core/smart_pool.h"
#include "data/catalogue.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "core/boxer/boxer_animation.h"
#include "core/boxer/boxer_rig.h"
#include "scenes/main_hud.h"
#include "scenes/main_tutorial.h"
#include "scenes/managers.h"
#include "scenes/overlay.h"
#include "ui/common/game_master_ui.h"
#include "ui/hud/gmui.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// Drawing order of the world, back to front.
enum Order : int {
  kBackdrop = -100,
  kBackground = -60,
  kFarLayer = -50,
  kNearLayer = -45,
  kShadow = -5,
  kPieces = 0,       // + slot
  kWeapons = 40,
  kCoins = 42,
  kBoxer = 50,       // + the rig's own orders (up to 21)
  kEffects = 80,
  kForeground = 90,
};

constexpr float kCameraY = 1.95f;

SpriteRenderer& AddSprite(GameObject& o, const char* id, int order, Color tint = Color::White()) {
  auto& sr = o.AddComponent<SpriteRenderer>(Sprite::Get(id));
  sr.sortingOrder = order;
  sr.color = tint;
  return sr;
}

// One picture that swells and fades where it appears (a flash, a star).
engine::ParticleRenderer& AddFlash(GameObject& o, const char* sprite, float life, float fromSize, float toSize,
                                   float spin, int order) {
  auto& fx = o.AddComponent<engine::ParticleRenderer>();
  fx.sprites = {Sprite::Get(sprite)};
  fx.count = 1;
  fx.speedMin = fx.speedMax = 0;
  fx.gravity = 0;
  fx.lifetime = life;
  fx.lifetimeJitter = 0;
  fx.startSize = fromSize;
  fx.endSize = toSize;
  fx.spinDegrees = spin;
  fx.sortingOrder = order;
  return fx;
}

// The weapon of the target kind this scene shows: the picture beside the
// kind's background ("targets/wood/bg" → "targets/wood/weapon").
const Sprite* WeaponPicture() {
  const core::ObjectManager* column = core::ObjectManager::Instance();
  if (!column || !column->TheObject) return Sprite::Get("targets/wood/weapon");
  const std::string& bg = column->TheObject->BG;
  const auto slash = bg.rfind('/');
  return Sprite::Get(slash == std::string::npos ? "targets/wood/weapon" : bg.substr(0, slash) + "/weapon");
}

const engine::Template& PieceTemplate() {
  static const engine::Template t("Piece", [](GameObject& root) {
    auto& picture = root.GetWorld().CreateObject("picture", &root.GetTransform());
    picture.AddComponent<SpriteRenderer>().sortingOrder = kPieces;
  });
  return t;
}

const engine::Template& WeaponTemplate() {
  static const engine::Template t("Weapon", [](GameObject& root) {
    root.SetTag("Weapon");
    auto& sr = root.AddComponent<SpriteRenderer>(WeaponPicture());
    sr.sortingOrder = kWeapons;
    // The blade, not the bracket that holds it to the piece.
    root.AddComponent<engine::BoxCollider2D>(Vec2{0.8f, 0.34f}, Vec2{0.15f, 0}, true);
  });
  return t;
}

const engine::Template& CoinTemplate() {
  static const engine::Template t("Coin", [](GameObject& root) {
    root.SetTag("Coin");
    AddSprite(root, "fx/coin", kCoins);
    root.AddComponent<engine::CircleCollider2D>(0.24f, Vec2{}, true);
    auto& coin = root.AddComponent<core::Coin>();
    auto& sparkle = root.GetWorld().CreateObject("sparkle", &root.GetTransform());
    auto& burst = sparkle.AddComponent<engine::ParticleRenderer>();
    burst.sprites = {Sprite::Get("fx/sparkle_star"), Sprite::Get("fx/coin_sparkle")};
    burst.count = 10;
    burst.speedMin = 1.2f;
    burst.speedMax = 2.6f;
    burst.gravity = 1.5f;
    burst.lifetime = 0.55f;
    burst.startSize = 0.32f;
    burst.endSize = 0.05f;
    burst.sortingOrder = kEffects;
    burst.Reserve();  // first played at the coin's pickup, mid-run
    sparkle.SetActive(false);
    coin.effect = &sparkle.AddComponent<core::BackToMaster>();
  });
  return t;
}

// The burst where a strike lands: a star and chips of the target's material.
engine::Template MakeBurst(const char* name, const char* material) {
  return engine::Template(name, [material](GameObject& root) {
    auto& fx = root.AddComponent<engine::ParticleRenderer>();
    for (int i = 1; i <= 3; ++i) fx.sprites.push_back(Sprite::Get(std::string("fx/burst_") + material + "_" + std::to_string(i)));
    fx.count = 9;
    fx.speedMin = 2.5f;
    fx.speedMax = 6;
    fx.directionDegrees = 0;  // away from the boxer; a right tap mirrors it
    fx.spreadDegrees = 140;
    fx.gravity = 14;
    fx.lifetime = 0.45f;
    fx.startSize = 0.34f;
    fx.endSize = 0.16f;
    fx.sortingOrder = kEffects;
    AddFlash(root.GetWorld().CreateObject("star", &root.GetTransform()), "fx/burst_star", 0.14f, 0.7f, 1.1f, 0,
             kEffects + 1);
    root.AddComponent<core::ObjectPool>().time = 0.5f;
    auto& blink = root.AddComponent<core::HitBlinkParticle>();
    blink.sr = &fx;
    fx.mayFlash = true;
    blink.matDefault = engine::Material::Shared("default");
    blink.matBlink = engine::Material::Shared("blink");
  });
}

const engine::Template& HitFlashTemplate() {
  static const engine::Template t("HitFlash", [](GameObject& root) {
    AddFlash(root, "fx/hit_flash", 0.12f, 0.55f, 0.8f, 90, kEffects + 2);
    root.AddComponent<core::ObjectPool>().time = 0.15f;
  });
  return t;
}

void BuildCamera(engine::World& world) {
  auto& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, kCameraY, -10});
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.SetBackgroundColor({0.98f, 0.85f, 0.6f, 1});
  auto& fit = cam.AddComponent<core::ScreenScale>();
  // A little wider than the column needs, so the weapons on the far side of
  // the column stay in view while the camera stands over the boxer.
  fit.size = 6.3f;
  auto& follow = cam.AddComponent<core::CameraFollow>();
  follow.yMin = follow.yMax = kCameraY;
  cam.AddComponent<core::ParallaxCamera>();
}

// The two backdrop tints ride with the camera so they always fill the view.
void BuildBackdrop(engine::World& world, core::ObjectManager& column) {
  auto* cam = &world.Find("Main Camera")->GetTransform();
  auto& bot = world.CreateObject("bot", cam);
  bot.GetTransform().SetLocalPosition({0, 0, 20});
  bot.GetTransform().SetLocalScale({14, 16, 1});
  column.bot = &AddSprite(bot, "world/backdrop", kBackdrop);
  auto& top = world.CreateObject("top", cam);
  top.GetTransform().SetLocalPosition({0, 3.2f, 20});
  top.GetTransform().SetLocalScale({14, 9.6f, 1});
  column.top = &AddSprite(top, "world/backdrop_fade", kBackdrop + 1);
}

void BuildLayers(engine::World& world, core::ObjectManager& column) {
  auto& group = world.CreateObject("Background");
  group.AddComponent<core::ParallaxBackground>();
  struct Layer {
    const char* sprite;
    float y, factor;
    int order;
    Vec2 scale;
    Color tint;
  };
  // Tiles are 12 units wide; scaled twice as wide, each copy lands just
  // beside its original (the copy goes half the drawn width times the scale).
  const Layer layers[] = {
      {"world/parallax_clouds", 5.85f, 0.2f, kFarLayer, {2, 1.1f}, {1, 1, 1, 0.9f}},
      {"world/parallax_bunting", 7.0f, 0.5f, kNearLayer, {2, 1}, Color::White()},
      {"world/parallax_crowd", -4.5f, -0.3f, kForeground, {2, 1}, Color::White()},
  };
  for (const Layer& l : layers) {
    auto& layer = world.CreateObject("layer", &group.GetTransform());
    layer.GetTransform().SetLocalPosition({0, l.y, 0});
    layer.AddComponent<core::ParallaxLayer>().parallaxFactor = l.factor;
    auto& tile = world.CreateObject("tile", &layer.GetTransform());
    tile.GetTransform().SetLocalScale({l.scale.x, l.scale.y, 1});
    AddSprite(tile, l.sprite, l.order, l.tint);
  }
  // Lowers the background once the column stands, when a short screen would
  // otherwise show the ground too low.
  auto& control = group.AddComponent<core::CameraControl>();
  control.target = column.shadow ? &column.shadow->GetTransform() : nullptr;
  control.offSet = 1.2f;
  column.cmr = &control;
}

core::Player& BuildBoxer(engine::World& world) {
  const auto& skins = data::SharedCatalogue().listSkin;
  const data::CreateSkin fallback;
  core::BoxerRig rig = core::BuildBoxerRig(world, nullptr, skins.empty() ? fallback : skins.front(), kBoxer);
  GameObject& boxer = *rig.root;
  // He wears what the player chose in the shop, from his first frame on.
  core::AddLook(rig);
  boxer.SetTag("Player");
  boxer.AddComponent<engine::Animator>(core::BoxerController());
  // His body from the knees to the shoulders: a weapon at his fists or lower
  // touches him, one a slot above his head does not.
  boxer.AddComponent<engine::BoxCollider2D>(Vec2{0.72f, 1.62f}, Vec2{0.12f, 1.02f}, true);
  auto& player = boxer.AddComponent<core::Player>();
  player.hitEffect = &HitFlashTemplate();
  player.posHit = {0.95f, 1.35f};
  return player;
}

}  // namespace

void RegisterMainTemplates() {
  static const engine::Template bursts[] = {MakeBurst("BurstWood", "wood"), MakeBurst("BurstIce", "ice"),
                                            MakeBurst("BurstSand", "sand"), MakeBurst("BurstRubber", "rubber")};
  for (const auto& t : bursts) engine::Template::Register(t);
}

namespace {

void Build(engine::World& world, const MainSceneOptions& options) {
  RegisterMainTemplates();
  AddSceneManagers(world);
  BuildCamera(world);

  auto& columnObject = world.CreateObject("ObjectManager");
  auto& column = columnObject.AddComponent<core::ObjectManager>();
  column.piece = &PieceTemplate();
  column.weapon = &WeaponTemplate();
  column.coin = &CoinTemplate();

  auto& map = world.CreateObject("Map");
  auto& bg = world.CreateObject("BG", &map.GetTransform());
  bg.GetTransform().SetLocalPosition({0, 2.3f, 10});
  // Wide enough that its edges stay out of view with the camera over either
  // side of the column on the widest phones.
  bg.GetTransform().SetLocalScale({1.47f, 1.35f, 1});
  AddSprite(bg, "targets/wood/bg", kBackground);
  column.map = &map.GetTransform();

  auto& shadow = world.CreateObject("Shadow");
  AddSprite(shadow, "fx/shadow", kShadow);
  column.shadow = &shadow;

  auto& pool = world.CreateObject("Pool");
  pool.SetActive(false);
  column.transPool = &pool.GetTransform();

  BuildBackdrop(world, column);
  BuildLayers(world, column);
  core::Player& boxer = BuildBoxer(world);
  hud::GMUI& hud = BuildMainHud(world, boxer);
  column.display = &hud;
  BuildTutorial(world);
  hud::GameMasterUI& overlay = BuildOverlay(world);
  overlay.SetGiftGiver(ads::GiftCode::Continue, hud, hud);
  overlay.SetGiftGiver(ads::GiftCode::FreeCoins, hud, hud);
  world.CreateObject("RunReport").AddComponent<core::RunReport>().display = &hud;
  if (options.autoplay) world.CreateObject("AutoPlayer").AddComponent<core::AutoPlayer>().throughGameOver = true;
}

}  // namespace

void BuildMainScene(engine::World& world) { MainSceneBuilder({})(world); }

engine::SceneBuilder MainSceneBuilder(const MainSceneOptions& options) {
  return [options](engine::World& world) { Build(world, options); };
}

}  // namespace scenes
