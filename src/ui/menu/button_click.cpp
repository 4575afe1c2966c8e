#include "ui/menu/button_click.h"

#include "audio/gm_audio.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace menu {

void ButtonClick::FirstFrame() {
  if (auto* button = Object().GetComponent<engine::ui::Button>()) button->onClicked.AddListener([this] { ClickButton(); });
}

void ButtonClick::ClickButton() {
  if (auto* player = audio::GMAudio::Instance()) {
    if (selectSound == ClickSound::type2) player->Play("ButtonSound2");
    else if (selectSound == ClickSound::type1) player->Play("ButtonSound1");
  }
  // A pulse still running is dropped, and the new one starts from where the
  // old one started rather than from wherever it had got to.
  if (!grow_.IsRunning() && !settle_.IsRunning()) rest_ = GetTransform().LocalScale();
  grow_.Kill();
  settle_.Kill();
  GetTransform().SetLocalScale(rest_);
  grow_ = engine::tween::LocalScale(Object(), {rest_.x + kPulseGrowth, rest_.y + kPulseGrowth, 1}, kPulseSeconds);
  settle_ = engine::tween::LocalScale(Object(), rest_, kPulseSeconds).SetDelay(kPulseSeconds);
}

}  // namespace menu
