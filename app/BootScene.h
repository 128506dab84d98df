#pragma once

#include "platform/engine/Node.h"

namespace Mirabo::App {

/// Fills the root of the "Boot" scene, which shows while the player is being signed in.
void BuildBootScene(Platform::Node& root);

}  // namespace Mirabo::App
