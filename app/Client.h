#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/net/Transport.h"

namespace Mirabo::App {

using TransportFactory = std::function<Platform::Transport&(Platform::Node& network)>;

/// Makes the game of a new engine: its scenes, resources, start-up hooks and network. The first frame loads the sign-in
/// scene. The host provides the Ui, and a window if it wants one.
void InstallClient(Platform::Engine& engine, const TransportFactory& addTransport);

/// The SVG text of one of the game's pictures, or the empty text.
std::string_view FindPicture(std::string_view name);

}  // namespace Mirabo::App
