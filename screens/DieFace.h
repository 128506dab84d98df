#pragma once

#include <array>

#include "screens/Widgets.h"

namespace Mirabo::UI {

inline constexpr float PipNear = 0.2917f;
inline constexpr float PipMid = 0.5f;
inline constexpr float PipFar = 0.7083f;

/// Where a die's children "Pip0" to "Pip6" belong, as fractions of its face with y upwards.
inline constexpr std::array<Vec2, 7> PipPlaces{{{PipNear, PipFar},
                                                {PipFar, PipFar},
                                                {PipNear, PipMid},
                                                {PipMid, PipMid},
                                                {PipFar, PipMid},
                                                {PipNear, PipNear},
                                                {PipFar, PipNear}}};

/// Switches on the pips of the value, clamped to 0..6, and switches off the others.
void ShowFace(Node& die, int value);

}  // namespace Mirabo::UI
