/*
 * Sizes and centres the canvas's box once, as it is attached.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/ui/Ui.h"

namespace Platform {

void Canvas::OnAttached() { GetNode().GetOrAdd<Box>().Place(Placement::Centred(Ui::Of(*this).CanvasSize())); }

}  // namespace Platform
