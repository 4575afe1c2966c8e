// How catalogue records name the designer's assets. The rendering and object
// layers resolve these names when they show or build something; the records
// themselves only carry them.
#pragma once

#include <string>

namespace data {

// A picture: its path under assets/art/ without the ".svg" ending
// ("items/hats/hat_03"); empty for none.
using SpriteRef = std::string;
// A template object made by the game's code, by name ("BurstWood"); empty for none.
using TemplateRef = std::string;

}  // namespace data
