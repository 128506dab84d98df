/*
 * Turns the command line into a choice of transport, and that choice into a component on a node.
 * The two steps share nothing but the enum value that the caller passes on.
 */
#include "adapter/TransportChoice.h"

#include "adapter/Ravlin.h"
#include "platform/net/StockTransport.h"
#include "platform/runtime/CommandLine.h"

namespace Mirabo {

TransportChoice ReadTransportChoice(std::span<const std::string> arguments) {
  if (!Platform::HasOption(arguments, "-transport")) return TransportChoice::Ravlin;
  const auto name = Platform::OptionValue(arguments, "-transport");
  // Names match exactly, so "Stock" with a capital is refused.
  if (name == "ravlin") return TransportChoice::Ravlin;
  if (name == "stock") return TransportChoice::Stock;
  throw Platform::UsageError("-transport takes ravlin or stock.");
}

Platform::Transport& AddTransport(Platform::Node& node, TransportChoice choice) {
  if (choice == TransportChoice::Stock) return node.Add<Platform::StockTransport>();
  return node.Add<RavlinSocket::Adapter::Ravlin>();
}

}  // namespace Mirabo
