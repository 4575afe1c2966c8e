// The interface pieces every scene of the game lays out the same way: plain
// pictures, labels, the kit's labelled and round buttons, and the digit
// sprite set of the score pictures. Colours are the kit's ink and cream.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/alignment.h"
#include "engine/ui/label.h"

namespace engine {
class GameObject;
class Transform;
class World;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace menu {
class ToggleController;
}

namespace scenes::kit {

inline constexpr engine::Color kInk{0.17f, 0.11f, 0.18f, 1};
inline constexpr engine::Color kCream{1, 0.97f, 0.9f, 1};

// The ids of the ten digit pictures, "ui/digits/digit_0" … "_9".
std::vector<std::string> DigitIds();

// A picture of `sprite` (a plain rectangle when null) that catches no presses,
// placed at `anchor` of the parent (its pivot there too), offset by `pos`.
engine::ui::Image& Picture(engine::World& w, const char* name, engine::Transform* parent, const char* sprite,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);

// The edge a text of `color` at `fontSize` gets: light text (cream captions
// on green, orange or red pictures) an ink outline a fourteenth of its size
// wide (at least 2 units), so it reads on any picture; dark text none.
engine::ui::Label::Outline EdgeFor(engine::Color color, float fontSize);

// A label that catches no presses, placed as Picture, centred in its box
// unless `align` says otherwise; light text carries its edge (EdgeFor).
engine::ui::Label& Text(engine::World& w, const char* name, engine::Transform* parent, std::string_view text,
                        float fontSize, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                        engine::Color color = kInk,
                        engine::ui::Alignment align = engine::ui::Alignment::MiddleCenter);

// A button on one of the kit's button pictures with a bold cream caption as
// its first child, the click sound and the pulse.
engine::ui::Button& LabelledButton(engine::World& w, const char* name, engine::Transform* parent, const char* sprite,
                                   std::string_view caption, engine::Vec2 anchor, engine::Vec2 pos,
                                   engine::Vec2 size);

// A round button with an icon in its middle, the click sound and the pulse.
engine::ui::Button& IconButton(engine::World& w, const char* name, engine::Transform* parent, const char* round,
                               const char* icon, engine::Vec2 anchor, engine::Vec2 pos, float size);

// A sliding on/off switch for the settings key `command`: the kit's track
// (tinted green when on, grey when off) with its knob, `onIcon` showing on
// the track's free end while on and `offIcon` while off; pressing it flips
// the setting.
menu::ToggleController& Switch(engine::World& w, const char* name, engine::Transform* parent, const char* command,
                               const char* onIcon, const char* offIcon, engine::Vec2 anchor, engine::Vec2 pos);

// The click sound and pulse every button a player presses has
// (menu::ButtonClick), for a button made some other way.
void AddClick(engine::ui::Button& button);

}  // namespace scenes::kit
