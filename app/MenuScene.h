#pragma once

#include "platform/engine/Node.h"

namespace Mirabo::App {

/// Fills the root of the "Menu" scene: the Profile, Games and Friends pages between a header and a tab bar.
void BuildMenuScene(Platform::Node& root);

}  // namespace Mirabo::App
