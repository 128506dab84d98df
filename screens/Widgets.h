#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/TextField.h"

// The engine's words that every screen uses.
//
// A screen is a component that knows nothing of its own looks. The scene's builder adds it, builds the widgets, binds
// their actions to its methods, and hands it a `Parts` through `Wire`. The parts belong to the same scene, so they last
// as long as the screen; each is required unless its comment says otherwise. All of it runs on the engine's thread.
namespace Mirabo::UI {

using Platform::Box;
using Platform::Button;
using Platform::Colour;
using Platform::Component;
using Platform::Image;
using Platform::Label;
using Platform::Node;
using Platform::Routine;
using Platform::RoutineHandle;
using Platform::Template;
using Platform::TextField;
using Platform::Vec2;

}  // namespace Mirabo::UI
