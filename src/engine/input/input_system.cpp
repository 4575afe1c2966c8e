/*
 * Opens the frame's input under the number time::Frame() gives, which scripted entries are matched
 * against.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace engine::input {

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::Input(World&) { BeginFrame(time::Frame()); }

}  // namespace engine::input
