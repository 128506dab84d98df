#pragma once

#include <vector>

#include "screens/Widgets.h"

namespace Mirabo::UI {

/// The place of a die in a centred row of so many.
Vec2 DieSlot(std::size_t index, std::size_t count);

/// Sets the opacity of every graphic on and under a die.
void SetDieOpacity(Node& die, float opacity);

/// Throws two dice into their holder from its outer side; any further ones, a double's, then glow into view beside
/// them. There is one value for each die. Stop the routine before destroying the dice.
Routine ThrowDice(Box* holder, std::vector<Box*> dice, std::vector<int> rolled);

}  // namespace Mirabo::UI
