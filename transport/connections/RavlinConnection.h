#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "transport/connections/HandshakeTracker.h"
#include "transport/connections/ReliableChannel.h"
#include "transport/core/RavlinConfig.h"
#include "transport/packets/Segmentation.h"
#include "util/IPoolResettable.h"

namespace RavlinSocket::inline Connections {

/// Disconnecting is reserved.
enum class ConnectionState { Pending, Connected, Disconnecting, Disconnected };

/// The record of one peer. Safe on any thread. Applications read its first few properties; the rest is the engines'.
class RavlinConnection final : public Brevon::Performance::IPoolResettable {
 public:
  static constexpr int UnsetConnectionsIndex = -1;

  const EndPoint& RemoteEndPoint() const { return _remoteEndPoint; }
  std::uint64_t Signature() const { return _signature; }
  ConnectionState State() const { return _state; }
  /// Its place in the registry's list.
  int ConnectionsIndex() const { return _connectionsIndex; }
  bool IsRegistered() const { return _connectionsIndex != UnsetConnectionsIndex; }
  Ticks LastReceivedTicks() const { return _lastReceivedTicks; }

  /// Makes it Pending. Call it before the record is shared.
  void Initialize(const EndPoint& remoteEndPoint, std::uint64_t signature, int connectionsIndex, Ticks nowTicks);
  void SetConnectionsIndex(int index) { _connectionsIndex = index; }

  void NoteReceived(Ticks nowTicks) { _lastReceivedTicks = nowTicks; }
  void NoteSent(Ticks nowTicks) { _lastSentTicks = nowTicks; }

  /// Whether a keep-alive should go out now, which it then counts as sent. For the maintenance loop alone.
  bool TakeKeepAliveTurn(Ticks nowTicks, Ticks intervalTicks);

  /// Each counts against the current rate window, and tells whether the limit still holds.
  bool AllowReceivePacket(std::uint32_t maximumPacketsPerSecond);
  bool AllowReceiveBytes(std::size_t packetLength, std::uint32_t maximumBytesPerSecond);
  /// Starts a new window once the current one is a second old.
  void ResetInboundRateCounters(Ticks nowTicks);

  /// Rented on first need.
  std::shared_ptr<PacketSplitter> GetOrRentSplitter(const RavlinConfig& config);
  std::shared_ptr<PacketReassembler> GetOrRentReassembler(const RavlinConfig& config);
  /// Null until a segment has arrived.
  std::shared_ptr<PacketReassembler> Reassembler() const { return _reassembler.Get(); }

  /// What our handshakes are marked with, drawn anew for each reconnect.
  std::uint16_t Life() const { return _life; }
  void SetLife(std::uint16_t life) { _life = life; }

  /// Makes it Connected on the strength of this handshake, unless it has left the registry.
  bool Establish(ByteView handshakePayload, Ticks nowTicks);
  /// What a further handshake means once it is Connected.
  HandshakeTracker::Meaning JudgeHandshake(ByteView handshakePayload, Ticks nowTicks, Ticks memoryTicks);

  /// Forgets what the peer has sent, which numbers from 0 again.
  void ResetInbound();
  /// Closes it, and numbers from 0 again both ways.
  void ResetForReconnect();
  /// Makes it Disconnected and gives its buffers back.
  void Close();

  void OnRent() override {}
  void OnReturn() override;

  ReliableChannel Reliable;

 private:
  template <typename Segmenter>
  std::shared_ptr<Segmenter> GetOrRent(Live<std::shared_ptr<Segmenter>>& slot, const RavlinConfig& config);

  EndPoint _remoteEndPoint;
  std::uint64_t _signature = UnsetSignature;
  std::atomic<int> _connectionsIndex = UnsetConnectionsIndex;
  std::atomic<ConnectionState> _state = ConnectionState::Pending;

  Live<Ticks> _lastReceivedTicks;
  Live<Ticks> _lastSentTicks;
  /// Of the keep-alives that went to a silent peer; 0 for none.
  Live<Ticks> _lastKeepAliveSentTicks;
  Live<int> _unansweredKeepAlives;

  // A count that races with the start of a window may land in either; that shifts the limit by one datagram.
  std::atomic<std::uint64_t> _receivedByPacketCount;
  std::atomic<std::uint64_t> _receivedByBytesCount;
  Live<Ticks> _inboundRateCountersResetTick;

  Live<std::shared_ptr<PacketSplitter>> _splitter;
  Live<std::shared_ptr<PacketReassembler>> _reassembler;

  Live<std::uint16_t> _life;
  /// Guards the tracker, changes of state, and the renting of segmenters.
  std::mutex _mutex;
  HandshakeTracker _handshakes;
};

}  // namespace RavlinSocket::inline Connections
