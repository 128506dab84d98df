#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace RavlinSocket::inline Diagnostics {

/// Traffic counters that only grow, and stay 0 when disabled. Safe on any thread.
class Telemetry {
 public:
  explicit Telemetry(bool isEnabled) : _isEnabled(isEnabled) {}

  bool IsEnabled() const { return _isEnabled; }
  /// In: what passed the security filter. Out: what a socket took.
  std::int64_t BytesIn() const { return _bytesIn; }
  std::int64_t BytesOut() const { return _bytesOut; }
  std::int64_t PacketsIn() const { return _packetsIn; }
  std::int64_t PacketsOut() const { return _packetsOut; }
  std::int64_t PacketsDroppedIn() const { return _packetsDroppedIn; }
  /// The latency simulator does not report its drops here.
  std::int64_t PacketsDroppedOut() const { return _packetsDroppedOut; }
  /// These two count messages, not datagrams.
  std::int64_t ReliableResends() const { return _reliableResends; }
  std::int64_t PacketsLost() const { return _packetsLost; }

  void OnReceived(std::size_t bytes) {
    Add(_bytesIn, bytes);
    Add(_packetsIn);
  }
  void OnSent(std::size_t bytes) {
    Add(_bytesOut, bytes);
    Add(_packetsOut);
  }
  void OnSecurityDroppedReceived() { Add(_packetsDroppedIn); }
  void OnLatencyDroppedSent() { Add(_packetsDroppedOut); }
  void OnReliableResend() { Add(_reliableResends); }
  void OnLost() { Add(_packetsLost); }

 private:
  using Counter = std::atomic<std::int64_t>;

  void Add(Counter& counter, std::size_t amount = 1) {
    if (_isEnabled) counter += static_cast<std::int64_t>(amount);
  }

  const bool _isEnabled;
  Counter _bytesIn, _bytesOut, _packetsIn, _packetsOut;
  Counter _packetsDroppedIn, _packetsDroppedOut, _reliableResends, _packetsLost;
};

}  // namespace RavlinSocket::inline Diagnostics
