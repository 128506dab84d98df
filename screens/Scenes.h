/*
 * Gives each scene's name one spelling, fixed at compile time.
 */
#pragma once

#include <string_view>

namespace Mirabo::UI::Scenes {

inline constexpr std::string_view Boot = "Boot";
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view Game = "Game";

}  // namespace Mirabo::UI::Scenes
