#pragma once

#include <string>
#include <string_view>

namespace Mirabo::Core::ServerAddress {

/// The game server of the shipped app: the build's MIRABO_PUBLIC_SERVER.
extern const std::string_view Public;

inline constexpr double PresenceSeconds = 30;

/// Where the current engine's app connects: to the "-server" option, else to this machine in an editor, else to Public.
std::string Current();

}  // namespace Mirabo::Core::ServerAddress
