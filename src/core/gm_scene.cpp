/*
 * Moves between scenes, hiding the banner before each switch. Three routes load at once, while the
 * start route waits in a sequence. Ads and GMCORE calls are skipped when no instance is
 * registered.
 */
#include "core/gm_scene.h"

#include "ads/ads_managers.h"
#include "core/gmcore.h"
#include "engine/scene/world.h"

namespace core {

void GM_Scene::HideBanner() {
  if (ads::AdsManagers* ads = ads::AdsManagers::Instance()) ads->HideBanner();
}

void GM_Scene::restartScene() {
  HideBanner();
  engine::World& world = GetWorld();
  world.LoadScene(world.ActiveSceneName());
  if (ads::AdsManagers* ads = ads::AdsManagers::Instance()) ads->ShowInterstitial();
}

void GM_Scene::characterScense() {
  HideBanner();
  GetWorld().LoadScene("Menu_Characters");
}

void GM_Scene::startScene() {
  HideBanner();
  if (GMCORE* core = GMCORE::Instance()) core->SetType(GMCORE::GameType::Main);
  // The type is already Main during the 0.6 s wait.
  StartSequence(emuButton("Main", 0.6f));
}

void GM_Scene::menuScene() {
  HideBanner();
  if (GMCORE* core = GMCORE::Instance()) core->SetType(GMCORE::GameType::Menu);
  GetWorld().LoadScene("Menu");
  // GMCORE is kept across scene loads, so a Paused or GameOver status would otherwise carry over.
  if (GMCORE* core = GMCORE::Instance()) core->SetStatus(GMCORE::GameStatus::BeforeGameStart);
}

engine::Sequence GM_Scene::emuButton(std::string _name, float _delay) {
  co_await engine::WaitSeconds{_delay};
  GetWorld().LoadScene(_name);
}

}  // namespace core
