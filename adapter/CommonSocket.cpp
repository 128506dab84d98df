/*
 * Holds the manager and the reported state of one side. States are queued in the order they arise
 * and raised one by one, so that listeners hear them at a moment the side chooses. Making and
 * stopping a manager both go through DropManager, so a side never holds two.
 */
#include "adapter/CommonSocket.h"

#include <fmt/core.h>

#include "platform/engine/Log.h"

namespace RavlinSocket::Adapter {

void CommonSocket::SetConnectionState(LocalState connectionState) {
  // The state is stored before the event is raised, so a handler that asks sees the new one.
  // Queued repeats, such as two Stopped in a row, are raised once.
  if (std::exchange(_connectionState, connectionState) == connectionState) return;
  auto& changed = _side == Platform::Role::Server ? _transport.ServerStateChanged : _transport.ClientStateChanged;
  changed.Raise({connectionState, _transport.Index()});
}

void CommonSocket::ReportQueuedStates() {
  while (!_localConnectionStates.empty()) {
    const auto state = _localConnectionStates.front();
    // Removed before the report, because its handler may queue further states or run this loop
    // itself.
    _localConnectionStates.pop_front();
    SetConnectionState(state);
  }
}

RavlinManager& CommonSocket::MakeManager(const std::shared_ptr<RavlinConfig>& config) {
  auto& security = config->Security;
  if (security.SignatureProviderAsset) security.SignatureProvider = security.SignatureProviderAsset;
  if (security.SignatureValidatorAsset) security.SignatureValidator = security.SignatureValidatorAsset;
  DropManager();
  _manager = std::make_unique<RavlinManager>(config, _clock);
  _pace = Pace::For(*config);
  return *_manager;
}

void CommonSocket::StopManager() {
  DropManager();
  if (_connectionState != LocalState::Stopped) QueueState(LocalState::Stopped);
}

void CommonSocket::LogUnhandled(std::string_view side, const std::exception_ptr& error) {
  Platform::Log::Error(
      fmt::format("Unhandled exception in Ravlin {0} transport: {1}", side, Platform::ErrorText(error)));
}

void CommonSocket::DropManager() {
  // The move empties _manager first, so a second call does nothing.
  if (const auto manager = std::move(_manager)) manager->StopAsync();
}

}  // namespace RavlinSocket::Adapter
