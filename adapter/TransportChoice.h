#pragma once

#include <span>
#include <string>

#include "platform/engine/Node.h"
#include "platform/net/Transport.h"

namespace Mirabo {

enum class TransportChoice { Ravlin, Stock };

/// What `-transport ravlin|stock` asks for; Ravlin without the option. Throws Platform::UsageError for anything else.
TransportChoice ReadTransportChoice(std::span<const std::string> arguments);

/// Adds that transport to the node, with its default settings.
Platform::Transport& AddTransport(Platform::Node& node, TransportChoice choice);

}  // namespace Mirabo
