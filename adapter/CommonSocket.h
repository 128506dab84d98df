#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <string_view>

#include "adapter/PacedSender.h"
#include "platform/net/Transport.h"
#include "transport/core/RavlinManager.h"

namespace RavlinSocket::Adapter {

/// What the two sides share: the manager of the current start, and the local state as the net layer has heard it.
///
/// A side is used on the main thread alone. The transport's threads write only to an inbox that each start makes
/// afresh, so whatever a stopped manager still raises reaches nobody.
class CommonSocket {
 public:
  CommonSocket(const CommonSocket&) = delete;
  CommonSocket& operator=(const CommonSocket&) = delete;

  Platform::LocalState GetConnectionState() const { return _connectionState; }

 protected:
  using LocalState = Platform::LocalState;

  CommonSocket(Platform::Transport& transport, Platform::Role side, std::shared_ptr<const Platform::Clock> clock)
      : _transport(transport), _clock(std::move(clock)), _side(side) {}
  ~CommonSocket() { DropManager(); }

  bool IsStarted() const { return _connectionState == LocalState::Started; }
  bool IsStoppedOrStopping() const {
    return _connectionState == LocalState::Stopped || _connectionState == LocalState::Stopping;
  }

  /// Reports the state now, unless it is the current one.
  void SetConnectionState(LocalState connectionState);
  void QueueState(LocalState connectionState) { _localConnectionStates.push_back(connectionState); }
  /// A handler may start or stop the side meanwhile.
  void ReportQueuedStates();

  /// Builds a manager, not yet started. It throws for settings that the manager refuses.
  RavlinManager& MakeManager(const std::shared_ptr<RavlinConfig>& config);
  /// Stops the manager without waiting for it, and queues Stopped.
  void StopManager();
  /// Writes what escaped a handler of the manager's events; `side` is "server" or "client".
  static void LogUnhandled(std::string_view side, const std::exception_ptr& error);

  Platform::Transport& _transport;
  const std::shared_ptr<const Platform::Clock> _clock;
  std::unique_ptr<RavlinManager> _manager;
  Pace _pace;

 private:
  void DropManager();

  const Platform::Role _side;
  LocalState _connectionState = LocalState::Stopped;
  std::deque<LocalState> _localConnectionStates;
};

}  // namespace RavlinSocket::Adapter
