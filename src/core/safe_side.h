// Where the boxer may strike from without meeting a weapon: the slots of the
// column at which a weapon riding down touches him, and the side on which the
// most of the strikes he may throw are safe. The autoplay bot strikes by it;
// the tutorial waits for a step whose hinted side is safe.
#pragma once

#include <vector>

namespace core {

class ObjectManager;

// The side to strike from, -1 left or +1 right: the one where the most of
// the strikes the boxer may throw are safe, the current side on a tie; 0
// when no strike is safe on either side. `danger` lists the slots at which
// a weapon on the boxer's side touches him.
int SafeSide(const ObjectManager& column, const std::vector<int>& danger, int currentSide);
// Slots at which a weapon reaches the boxer, from the colliders' shapes.
std::vector<int> DangerSlots(const ObjectManager& column);

}  // namespace core
