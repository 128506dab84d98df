/*
 * Works the address out afresh at each call, from the current engine's settings and a default
 * fixed at build time.
 */
#include "game/core/ServerAddress.h"

#include "platform/engine/Engine.h"
#include "platform/runtime/CommandLine.h"

namespace Mirabo::Core::ServerAddress {

constinit const std::string_view Public = MIRABO_PUBLIC_SERVER;

std::string Current() {
  const auto& settings = Platform::Engine::Current().Settings();
  std::string chosen = Platform::OptionValue(settings.Arguments, "-server").value_or("");
  // An option given with an empty value counts as not given.
  if (!chosen.empty()) return chosen;
  return std::string(settings.InEditor ? "127.0.0.1" : Public);
}

}  // namespace Mirabo::Core::ServerAddress
