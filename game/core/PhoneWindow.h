#pragma once

namespace Mirabo::Core::PhoneWindow {

constexpr bool IsServer() { return false; }

/// The start-up hook for the window, run before the first scene. It changes nothing: the window is the host's to shape.
inline void Shape() {}

}  // namespace Mirabo::Core::PhoneWindow
