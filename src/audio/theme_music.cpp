/*
 * Asks the shared player to start the theme; without a player nothing happens.
 */
#include "audio/theme_music.h"

#include "audio/gm_audio.h"

namespace audio {

void ThemeMusic::FirstFrame() {
  GMAudio* player = GMAudio::Instance();
  if (player && !player->IsLooping(theme)) player->Play(theme);
}

}  // namespace audio
