// Switches between the game's scenes and drives the banner and interstitial
// on each switch.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/sequence.h"
#include "engine/scene/single_instance.h"

namespace core {

class GM_Scene : public engine::Component, public engine::SingleInstance<GM_Scene> {
 public:
  // Loads the active scene again, then shows an interstitial.
  virtual void restartScene();
  // Loads "Menu_Characters".
  virtual void characterScense();
  // Sets the type Main and loads "Main" after 0.6 s.
  virtual void startScene();
  // Sets the type Menu, loads "Menu", sets BeforeGameStart.
  virtual void menuScene();

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }

 private:
  engine::Sequence emuButton(std::string _name, float _delay);
  void HideBanner();
};

}  // namespace core
