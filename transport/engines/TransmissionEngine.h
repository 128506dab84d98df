#pragma once

#include <memory>
#include <span>
#include <stop_token>

#include "platform/runtime/UdpSocket.h"
#include "transport/connections/RavlinConnection.h"
#include "transport/diagnostics/LatencySimulator.h"
#include "transport/diagnostics/Telemetry.h"

namespace RavlinSocket::inline Transport {

using SocketPtr = std::shared_ptr<Platform::UdpSocket>;

/// Builds and sends every datagram. Any thread may call it, and it raises no event.
///
/// A send copies what it needs before it returns. Its future is ready when the socket has taken the last datagram, or
/// the simulator has dropped it, and fails with the socket's error; the token ends only the simulator's delay. A
/// payload that cannot be sent at all is refused by throwing.
class TransmissionEngine {
 public:
  /// The IPv6 socket may be null, and the other may be a dual-stack one. Settings and clock must outlive the engine.
  TransmissionEngine(SocketPtr ipv4Socket, SocketPtr ipv6Socket, const RavlinConfig& config,
                     std::shared_ptr<Telemetry> telemetry, const Platform::Clock& clock);

  /// The endpoint that the target's answers will come from: its mapped form, when a dual-stack socket carries them.
  EndPoint AsSeenBySocket(const EndPoint& target) const;

  Future<> SendUnreliableUnsegmentedAsync(RavlinConnection& connection, ByteView payload, const std::stop_token& stop);
  /// A reliable message stays pending, and is resent, even when this first send fails.
  Future<> SendReliableUnsegmentedAsync(RavlinConnection& connection, ByteView payload, const std::stop_token& stop);
  Future<> SendSegmentedAsync(RavlinConnection& connection, ByteView payload, bool isReliable, PacketSplitter& splitter,
                              const std::stop_token& stop);
  /// Sends a finished message, for the first time or again.
  Future<> SendDatagramsAsync(RavlinConnection& connection, const Datagrams& message, const std::stop_token& stop);

  Future<> SendAckAsync(RavlinConnection& connection, std::uint16_t sequence, const std::stop_token& stop);
  /// An acknowledgement that waits to go out with others.
  struct Ack {
    ConnectionPtr Connection;
    std::uint16_t Sequence;
  };
  /// One datagram an ack, as SendAckAsync sends them, but in few system calls. A failed send is dropped like a lost
  /// datagram: the peer sends the message again.
  void SendAcks(std::span<const Ack> acks, const std::stop_token& stop);
  Future<> SendKeepAliveAsync(RavlinConnection& connection, const std::stop_token& stop);
  Future<> SendDisconnectAsync(RavlinConnection& connection, const std::stop_token& stop);

  Future<> SendHandshakeAsync(const EndPoint& target, HandshakeMark mark, const std::stop_token& stop);
  Future<> SendNatProbeAsync(const EndPoint& target, const std::stop_token& stop);
  Future<> SendNatChallengeAsync(const EndPoint& target, ByteView token, const std::stop_token& stop);

  Future<> SendRawAsync(ByteView datagram, const EndPoint& target, const std::stop_token& stop);

 private:
  /// The way out, shared with delayed datagrams, which may outlive the engine.
  struct Outlet {
    Platform::UdpSocket& SocketFor(const EndPoint& target) const;
    Future<> SendDirectAsync(ByteView datagram, const EndPoint& target) const;
    /// The datagrams all go through the same socket.
    void SendManyDirect(Platform::UdpSocket& socket, std::span<const Platform::UdpSocket::Outgoing> datagrams) const;

    SocketPtr Ipv4Socket;
    SocketPtr Ipv6Socket;
    std::shared_ptr<Telemetry> Counters;
  };

  /// The connection's endpoint; asking for it counts as sending to it.
  const EndPoint& Address(RavlinConnection& connection) const;
  Future<> SendPacketAsync(const PacketHeader& header, ByteView body, const EndPoint& target,
                           const std::stop_token& stop);

  const std::shared_ptr<const Outlet> _outlet;
  const RavlinConfig& _config;
  const Platform::Clock& _clock;
  const LatencySimulator _latencySimulator;
  const bool _isLatencySimulatorEnabled;
};

}  // namespace RavlinSocket::inline Transport
