/*
 * Builds a strip along the bottom edge of the screen on its own root object. Open creates the
 * object, Wake adds the strip with its face, badge and title, and LateTick settles the order of
 * the roots, leaving a full-screen ad that is showing in front of the strip.
 */
#include "ads/local_banner.h"

#include <cassert>

#include "ads/local_ad_screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace ads {

namespace {

constexpr float kHeight = 112;  // canvas units, about a phone banner's height at the reference size

}  // namespace

// Each call makes a new strip, so a caller that wants just one must keep hold of it and reuse it.
LocalBanner& LocalBanner::Open() {
  engine::World* world = engine::World::Current();
  assert(world && "a banner opens in a World");
  engine::GameObject& object = world->CreateObject("AdBanner");
  world->KeepAcrossLoads(object);
  return object.AddComponent<LocalBanner>();
}

void LocalBanner::Remove() { GetWorld().Destroy(Object()); }

void LocalBanner::Wake() {
  engine::World& world = GetWorld();
  engine::ui::RectOf(Object());
  Object().AddComponent<engine::ui::Canvas>();

  // Full width, adapted height, at the bottom of the screen.
  engine::GameObject& strip = engine::ui::CreateElement(world, "Strip", &GetTransform());
  auto& rect = engine::ui::RectOf(strip);
  rect.SetAnchors({0, 0}, {1, 0});
  rect.SetPivot({0.5f, 0});
  rect.SetSizeDelta({0, kHeight});
  rect.SetAnchoredPosition({0, 0});
  strip.AddComponent<engine::ui::Image>().color = {0.13f, 0.09f, 0.10f, 1};

  engine::GameObject& face = engine::ui::CreateElement(world, "Face", &strip.GetTransform());
  auto& faceRect = engine::ui::RectOf(face);
  faceRect.Stretch();
  // Being 8 units shorter than the strip and moved down by 4, the face covers heights 0 to 104 of
  // the 112 and leaves a dark line along the top.
  faceRect.SetSizeDelta({0, -8});
  faceRect.SetAnchoredPosition({0, -4});
  face.AddComponent<engine::ui::Image>().color = {1, 0.97f, 0.90f, 1};

  engine::GameObject& badge = engine::ui::CreateElement(world, "Badge", &face.GetTransform());
  engine::ui::RectOf(badge).Place({0, 0.5f}, {56, 0}, {72, 56});
  badge.AddComponent<engine::ui::Image>().color = {0.93f, 0.36f, 0.24f, 1};
  engine::GameObject& ad = engine::ui::CreateElement(world, "Ad", &badge.GetTransform());
  engine::ui::RectOf(ad).Stretch();
  auto& adText = ad.AddComponent<engine::ui::Label>("Ad");
  adText.SetFontSize(32);
  adText.SetBold(true);
  adText.raycastTarget = false;

  engine::GameObject& title = engine::ui::CreateElement(world, "Title", &face.GetTransform());
  engine::ui::RectOf(title).Stretch();
  auto& label = title.AddComponent<engine::ui::Label>("Advertisement");
  label.SetFontSize(40);
  label.color = {0.13f, 0.09f, 0.10f, 1};
  label.raycastTarget = false;
}

void LocalBanner::LateTick() {
  // In front of the scene, behind a full-screen ad.
  engine::Transform& t = GetTransform();
  // The order of these two steps matters: with an ad in front, the banner is not last and moves
  // itself ahead of the ad, and the next line then puts the ad back in front.
  if (t.SiblingIndex() + 1 != GetWorld().Roots().size()) t.SetAsLastSibling();
  if (LocalAdScreen* screen = LocalAdScreen::Showing()) screen->Object().GetTransform().SetAsLastSibling();
}

}  // namespace ads
