#pragma once

#include "platform/engine/Node.h"

namespace Mirabo::App {

/// Fills the root of the "Game" scene: the status above the board, and the chat below it.
void BuildGameScene(Platform::Node& root);

}  // namespace Mirabo::App
