#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "adapter/Packet.h"
#include "transport/core/RavlinManager.h"

namespace RavlinSocket::Adapter {

/// How hard one side may send without tripping the limits of a peer with the same settings, whatever gets lost.
struct Pace {
  /// The peer counts datagrams for a second and then until its next maintenance visit; the rest is for jitter.
  static constexpr std::chrono::milliseconds Period{1250};

  static Pace For(const RavlinConfig& config);

  /// First sends in any one period. None without a rate limit.
  std::optional<std::size_t> PacketsPerPeriod;
  /// Reliable packets awaiting their acknowledgement.
  std::size_t InFlight = 0;
  /// How far a reliable packet may be numbered ahead of the oldest unacknowledged one.
  std::size_t Lead = 0;
};

/// One connection's outgoing packets, let go in order and at its pace once it is Connected. Main thread only.
class PacedSender {
 public:
  static constexpr std::size_t MaximumHeldPackets = 4096;

  PacedSender(ConnectionPtr connection, const Pace& pace) : _connection(std::move(connection)), _pace(pace) {}

  const ConnectionPtr& Connection() const { return _connection; }
  /// Whether a flush has nothing to send and nothing to tell.
  bool IsIdle() const { return _held.empty() && !_failure; }

  void Enqueue(Packet packet);

  /// Sends what the pace allows. When a reliable packet is lost for good it tells why, once, and never sends again:
  /// the caller must close the connection. An unreliable packet that fails or finds no room is just dropped.
  [[nodiscard]] std::optional<std::string> Flush(RavlinManager& manager, std::chrono::nanoseconds now);

 private:
  template <typename T>
  using Queue = std::deque<T, Platform::PoolAllocator<T>>;

  bool HasRoomFor(const Packet& packet) const;
  void Send(RavlinManager& manager, const Packet& packet);

  ConnectionPtr _connection;
  Pace _pace;
  Queue<Packet> _held;
  /// When each packet of the last period left, oldest first.
  Queue<std::chrono::nanoseconds> _sendTimes;
  std::optional<std::string> _failure;
  bool _isBroken = false;
};

}  // namespace RavlinSocket::Adapter
