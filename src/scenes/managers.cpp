/*
 * Gives a scene its manager objects, one object per component. The gameplay scene calls it before
 * creating its camera, column and HUD.
 */
#include "scenes/managers.h"

#include "ads/ads_managers.h"
#include "audio/game_manager_audio.h"
#include "audio/gm_audio.h"
#include "audio/sound_catalogue.h"
#include "audio/theme_music.h"
#include "core/gm_scene.h"
#include "core/gmcore.h"
#include "data/game_manager_data.h"
#include "engine/scene/world.h"

namespace scenes {

void AddSceneManagers(engine::World& world) {
  // GameCore outlives the scene that made it, so without this check each further scene load would
  // add another one.
  if (!core::GMCORE::Instance()) {
    auto& gameCore = world.CreateObject("GameCore");
    gameCore.AddComponent<core::GMCORE>();
    world.KeepAcrossLoads(gameCore);
  }
  // The players keep themselves across loads; a scene's copy of one that
  // already runs destroys itself when it wakes.
  auto& sound = world.CreateObject("GMAudio");
  auto& player = sound.AddComponent<audio::GMAudio>();
  player.sounds = audio::SharedSounds();
  player.numInstantEffect = 6;
  auto& perSound = world.CreateObject("GameManagerAudio");
  perSound.AddComponent<audio::GameManagerAudio>().sounds = audio::SharedSounds();

  // From here on nothing is checked or marked to be kept, so each call creates a fresh set of
  // these four.
  world.CreateObject("GameManagerData").AddComponent<data::GameManagerData>();
  world.CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
  world.CreateObject("GM_Scene").AddComponent<core::GM_Scene>();
  world.CreateObject("ThemeMusic").AddComponent<audio::ThemeMusic>();
}

}  // namespace scenes
