#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

#include "transport/core/RavlinConfig.h"

namespace RavlinSocket::inline Diagnostics {

/// Delays, reorders and drops outgoing datagrams by chance, to try a game on a bad network. Safe on any thread.
class LatencySimulator {
 public:
  using Sender = std::function<Future<>(ByteView, const EndPoint&)>;

  /// The settings must outlive it.
  explicit LatencySimulator(const LatencySimulatorConfig& config) : _config(config) {}

  bool IsEnabled() const { return _config.IsEnabled; }

  /// The fate of one datagram: how long it waits, or nothing when it is lost.
  std::optional<std::chrono::milliseconds> DrawDelay() const;

  /// Ready once the datagram has been dropped or sent. One that has to wait is copied, and is not sent when stopped.
  Future<> ProcessAsync(ByteView segment, const EndPoint& target, Sender sender, std::stop_token stop) const;

 private:
  const LatencySimulatorConfig& _config;
};

}  // namespace RavlinSocket::inline Diagnostics
