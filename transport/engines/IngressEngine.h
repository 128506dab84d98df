#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>

#include "transport/connections/ConnectionManager.h"
#include "transport/core/Events.h"
#include "transport/engines/NatResponder.h"
#include "transport/engines/TransmissionEngine.h"
#include "transport/security/SecurityProvider.h"

namespace RavlinSocket::inline Transport {

/// What a receive engine reports, on its own thread and one datagram at a time.
class IIngressListener {
 public:
  virtual void PayloadDelivered(const PacketReceivedEventArgs& packet) = 0;
  virtual void OnConnectionEstablished(const ConnectionPtr& connection) = 0;
  virtual void OnConnectionClosed(const ConnectionPtr& connection) = 0;
  virtual void OnConnectionFailed(const ConnectionFailedEventArgs& failure) = 0;
  virtual void ViolationOccurred(ViolationEventArgs violation) = 0;
  virtual void OnUnhandledException(std::exception_ptr error) = 0;
  virtual FilterResult OnUnknownPacketReceived(const EndPoint& from, ByteView packet) = 0;

 protected:
  ~IIngressListener() = default;
};

/// Receives, filters and handles the datagrams of one socket. All that it refers to must outlive its loop.
class IngressEngine {
 public:
  static constexpr auto ViolationSegmentAssemblyOversized =
      "Declared segment assembly size exceeds MaximumReassembledPacketSize.";
  static constexpr auto ViolationSegmentMismatch = "Segment resent with mismatched segment count or reliability flag.";
  static constexpr auto ViolationReorderBufferExceeded = "Reorder buffer capacity exceeded.";

  IngressEngine(SocketPtr socket, const RavlinConfig& config, SecurityProvider& security,
                ConnectionManager& connections, std::shared_ptr<TransmissionEngine> sender, Telemetry& telemetry,
                const Platform::Clock& clock, IIngressListener& listener);

  /// Blocks in the socket between datagrams, until it is stopped or the socket is closed.
  void ReceiveLoop(std::stop_token stop);

  /// Handles one datagram as the loop does, on the caller's thread. For a host that reads the socket itself, such as
  /// a fuzz target; not while the loop runs.
  void Receive(ByteView bytes, const EndPoint& from);

 private:
  /// A datagram on its way through the engine. The bytes are the receive buffer's.
  struct Inbound {
    ByteView Bytes;
    const EndPoint& From;
    Ticks NowTicks;
    /// Null for a stranger.
    ConnectionPtr Connection;
    std::uint64_t Signature = UnsetSignature;
  };

  /// Hands what the work throws to the listener.
  void Guarded(const auto& work);
  void ProcessDatagram(ByteView bytes, const EndPoint& from);
  bool PassesFilter(Inbound& datagram);
  void ProcessPacket(const Inbound& datagram);
  void ProcessConnected(const Inbound& datagram, const PacketHeader& header, ByteView payload);
  void ProcessUnknown(const Inbound& datagram);
  void ProcessDisconnect(const Inbound& datagram);
  void ProcessSegment(const Inbound& datagram, const PacketHeader& header, ByteView chunk);
  void DeliverUnreliable(const ConnectionPtr& connection, ByteView payload);
  void DeliverOrdered(const Inbound& datagram, std::uint16_t sequence, ByteView payload);
  /// Without batching, the acknowledgement waits only for the rest of the burst that brought its message.
  void EnqueueOrSendAck(const ConnectionPtr& connection, std::uint16_t sequence);
  void SendAcks();
  /// Counts the datagram as dropped and reports it.
  void Refuse(const Inbound& datagram, ViolationReason reason, std::optional<std::string> details);

  // IngressEngineHandshake.cpp
  void ProcessHandshake(const Inbound& datagram, ByteView payload);
  std::optional<ConnectionFailedEventArgs> ScreenHandshake(const Inbound& datagram, std::uint64_t signature,
                                                           ByteView payload);
  bool IsReplay(std::uint64_t signature, ByteView payload, Ticks nowTicks);
  void ProcessFurtherHandshake(const ConnectionPtr& connection, ByteView payload, Ticks nowTicks);
  void Establish(const ConnectionPtr& connection, ByteView payload, bool shouldAnswer);
  void Answer(RavlinConnection& connection);

  const SocketPtr _socket;
  const RavlinConfig& _config;
  SecurityProvider& _security;
  ConnectionManager& _connections;
  const std::shared_ptr<TransmissionEngine> _sender;
  Telemetry& _telemetry;
  const Platform::Clock& _clock;
  IIngressListener& _listener;
  const bool _isNatEnabled;
  const bool _isAckBatchingEnabled;
  const bool _copyReceivedPayloads;

  std::stop_token _stop;
  PooledVector<TransmissionEngine::Ack> _acks;
  /// When each replay key was first seen.
  std::unordered_map<std::uint64_t, Ticks> _seenHandshakes;
  EvictionTimer _handshakeEviction;
  NatResponder _nat;
};

}  // namespace RavlinSocket::inline Transport
