#pragma once

#include <functional>
#include <string_view>

namespace Platform {

/// Gives the SVG text of a named picture, or the empty text when there is none. The text outlives the window.
using PictureSource = std::function<std::string_view(std::string_view name)>;

}  // namespace Platform
