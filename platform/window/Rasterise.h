#pragma once

#include <string_view>

#include "platform/engine/ui/DrawList.h"
#include "platform/window/Bitmap.h"

namespace Platform {

/// A white, anti-aliased shape of the given size, turned clockwise, in the middle of a bitmap just large enough for it.
Bitmap RasteriseShape(const DrawShape& shape, int width, int height, float degrees = 0);

/// The picture stretched to exactly this size; an empty bitmap when the text is no SVG.
Bitmap RasterisePicture(std::string_view svg, int width, int height);

}  // namespace Platform
