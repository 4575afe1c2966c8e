// How catalogue records name the designer's assets. The records carry names
// only; whoever shows or builds something resolves them (engine::Sprite::Get
// for a sprite, the template registry for a template), so loading the
// catalogue reads no art and a missing picture is reported where it is used.
#pragma once

#include <string>

namespace data {

// A picture: its path under assets/art/ without the ".svg" ending
// ("items/hats/hat_03"); empty for none.
using SpriteRef = std::string;
// A template object made by the game's code, by name ("BurstWood"); empty for none.
using TemplateRef = std::string;

}  // namespace data
