#pragma once

#include "platform/engine/Node.h"

namespace Mirabo::App {

/// The board is as wide as the canvas. These are its height, and the room above it, in the canvas's units.
inline constexpr float BoardHeight = 840;
inline constexpr float AboveBoard = 340;

/// Builds the board and its camera under `root`, and the dice and the turn's buttons under `canvas`.
void BuildBoard(Platform::Node& root, Platform::Node& canvas);

}  // namespace Mirabo::App
