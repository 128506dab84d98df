/*
 * Turns the datagrams of one socket into deliveries, acknowledgements and reports to the listener.
 * The loop reads them in bursts; each passes the filter, and its first byte then sends it to the
 * handshake, NAT or connection handlers. Without batching, acknowledgements gather in _acks and go
 * out after the burst. The stop token, _acks and the NAT state are shared by the handlers without
 * a lock, so one thread at a time may drive the engine.
 */
#include "transport/engines/IngressEngine.h"

#include <array>

namespace RavlinSocket::inline Transport {
namespace {

// A slot holds the largest size that a 16-bit length can state, so the 16 slots together take
// 1,048,560 bytes.
constexpr std::size_t ReceiveBufferBytes = 65'535;
constexpr std::size_t ReceiveBatch = 16;

}  // namespace

// _nat refers to the sender through the _sender member, as the parameter has been moved from by
// then. Members are initialised in the order of their declaration, so _sender must stay declared
// before _nat. A batch interval of 0 turns batching off even where it is enabled.
IngressEngine::IngressEngine(SocketPtr socket, const RavlinConfig& config, SecurityProvider& security,
                             ConnectionManager& connections, std::shared_ptr<TransmissionEngine> sender,
                             Telemetry& telemetry, const Platform::Clock& clock, IIngressListener& listener)
    : _socket(std::move(socket)),
      _config(config),
      _security(security),
      _connections(connections),
      _sender(std::move(sender)),
      _telemetry(telemetry),
      _clock(clock),
      _listener(listener),
      _isNatEnabled(config.NatTraversal.Mode != NatTraversalMode::Disabled),
      _isAckBatchingEnabled(config.Reliable.AckBatchingEnabled && config.Reliable.AckBatchIntervalMilliseconds != 0),
      _copyReceivedPayloads(config.CopyReceivedPayloads),
      _nat(config.NatTraversal, *_sender) {}

// What one datagram throws does not end the loop. The call in the handler is itself unguarded, so
// an exception from OnUnhandledException does leave here.
void IngressEngine::Guarded(const auto& work) {
  try {
    work();
  } catch (...) {
    _listener.OnUnhandledException(std::current_exception());
  }
}

void IngressEngine::ReceiveLoop(std::stop_token stop) {
  // Kept as a member because the handlers pass it on with each reply they send.
  _stop = std::move(stop);
  // Wakes the blocking receive when a stop is requested, or at once if it has been requested
  // already. Its destructor waits for a call in progress on another thread, so none runs after the
  // loop has returned.
  const std::stop_callback wake(_stop, [this] { _socket->StopReceiving(); });
  // A burst costs one wake-up, and its acknowledgements go out together once it has been handled.
  PooledBytes buffer(ReceiveBufferBytes * ReceiveBatch);
  std::array<std::span<std::uint8_t>, ReceiveBatch> slots;
  for (std::size_t i = 0; i < ReceiveBatch; ++i)
    slots[i] = buffer.Span().subspan(i * ReceiveBufferBytes, ReceiveBufferBytes);
  std::array<Platform::UdpSocket::Received, ReceiveBatch> received;
  _acks.reserve(ReceiveBatch);
  while (true) {
    const auto count = _socket->ReceiveMany(slots, received);
    for (std::size_t i = 0; i < count; ++i) {
      const auto& datagram = received[i];
      if (datagram.Error == std::errc::operation_canceled) return;
      // Errors other than a cancellation or an oversized datagram are passed over, and the loop
      // reads on.
      if (!datagram.Error) {
        Guarded([&] { ProcessDatagram(slots[i].first(datagram.Size), datagram.From); });
      } else if (datagram.Error == std::errc::message_size) {
        Guarded([&] { _listener.ViolationOccurred({.Reason = ViolationReason::Oversized, .Details = "MessageSize"}); });
      }
    }
    SendAcks();
  }
}

void IngressEngine::Receive(ByteView bytes, const EndPoint& from) {
  Guarded([&] { ProcessDatagram(bytes, from); });
  SendAcks();
}

// The list is cleared outside the guard, so that a send that throws does not leave old entries to
// go out again with the next burst.
void IngressEngine::SendAcks() {
  Guarded([&] { _sender->SendAcks(_acks, _stop); });
  _acks.clear();
}

void IngressEngine::ProcessDatagram(ByteView bytes, const EndPoint& from) {
  Inbound datagram{bytes, from, NowTicks(_clock), _connections.Find(from)};
  if (!PassesFilter(datagram)) return;
  _telemetry.OnReceived(bytes.size());
  ProcessPacket(datagram);
}

bool IngressEngine::PassesFilter(Inbound& datagram) {
  const auto& connection = datagram.Connection;
  const auto length = datagram.Bytes.size();
  const auto [result, signature] =
      connection
          ? SecurityProvider::Inspection{_security.InspectEstablished(*connection, length), connection->Signature()}
          : _security.InspectNew(datagram.From, length);
  // Set before the switch, because Refuse copies it into its report.
  datagram.Signature = signature;

  switch (result) {
    case FilterResult::Allowed: return true;
    case FilterResult::Oversized: Refuse(datagram, ViolationReason::Oversized, ToString(result)); break;
    case FilterResult::RateLimited: Refuse(datagram, ViolationReason::RateLimitExceeded, ToString(result)); break;
    case FilterResult::SignatureFailure: Refuse(datagram, ViolationReason::Malformed, ToString(result)); break;
    // Reported as a failed connection and not as a violation, so the drop is counted here instead
    // of in Refuse.
    case FilterResult::Blacklisted:
      _telemetry.OnSecurityDroppedReceived();
      _listener.OnConnectionFailed({datagram.From, ConnectionRejectedReason::Blacklisted, ToString(result)});
      break;
  }
  return false;
}

void IngressEngine::ProcessPacket(const Inbound& datagram) {
  const auto type = static_cast<PacketType>(datagram.Bytes.front());
  // Every value above NatChallenge counts as unknown, so a type added after it needs this bound
  // moved.
  if (type > PacketType::NatChallenge) return ProcessUnknown(datagram);
  // This has to come before the header is read and cut off, since both steps rely on its bytes
  // being there.
  if (datagram.Bytes.size() < PacketHeader::ComputeHeaderSize(type)) {
    // Blamed on the signature that the filter will look for once the connection is gone.
    auto blamed = datagram;
    blamed.Signature = _security.ComputeSignature(datagram.From);
    return Refuse(blamed, ViolationReason::Malformed, "Header parse failure");
  }
  const auto header = PacketHeader::Read(datagram.Bytes);
  const auto payload = datagram.Bytes.subspan(header.Size());

  // The filter has turned blacklisted strangers away already.
  const bool answersNat = _isNatEnabled && !datagram.Connection;
  if (type == PacketType::Handshake) {
    ProcessHandshake(datagram, payload);
  } else if (type == PacketType::NatProbe) {
    // With NAT traversal off, or from a connected peer, this goes unanswered and is not counted as
    // a drop.
    if (answersNat) _nat.ProcessNatProbe(datagram.From, datagram.NowTicks, _stop);
  } else if (type == PacketType::NatChallenge) {
    if (answersNat) _nat.ProcessNatChallengeExchange(datagram.From, payload, datagram.NowTicks, _stop);
  } else if (datagram.Connection) {
    ProcessConnected(datagram, header, payload);
  } else {
    // A stranger's data counts both as received and as dropped, since OnReceived has already run.
    _telemetry.OnSecurityDroppedReceived();
  }
}

void IngressEngine::ProcessConnected(const Inbound& datagram, const PacketHeader& header, ByteView payload) {
  // Noted before the type is looked at, so duplicates and segments that are refused further on
  // count as well.
  datagram.Connection->NoteReceived(datagram.NowTicks);
  switch (header.Type) {
    case PacketType::None: return DeliverUnreliable(datagram.Connection, payload);
    case PacketType::Reliable: return DeliverOrdered(datagram, header.Sequence, payload);
    case PacketType::Ack: return datagram.Connection->Reliable.Acknowledge(header.Sequence);
    case PacketType::Disconnect: return ProcessDisconnect(datagram);
    case PacketType::Segmented:
    case PacketType::ReliableSegmented: return ProcessSegment(datagram, header, payload);
    default: return;  // A keep-alive has done its work by arriving.
  }
}

// The listener is asked only when the settings allow unknown packets. If it answers Allowed, the
// engine does nothing more with the packet; any other verdict becomes the details of the refusal.
void IngressEngine::ProcessUnknown(const Inbound& datagram) {
  if (!_config.Security.AllowUnknownPackets) return Refuse(datagram, ViolationReason::UnknownPacket, std::nullopt);
  const auto verdict = _listener.OnUnknownPacketReceived(datagram.From, datagram.Bytes);
  if (verdict != FilterResult::Allowed) Refuse(datagram, ViolationReason::UnknownPacket, ToString(verdict));
}

void IngressEngine::ProcessDisconnect(const Inbound& datagram) {
  // Only the call that really removes the connection closes and reports it, so a second disconnect
  // is not reported again.
  if (!_connections.Remove(datagram.Connection)) return;
  datagram.Connection->Close();
  _listener.OnConnectionClosed(datagram.Connection);
  _listener.ViolationOccurred({.EndPoint = datagram.From,
                               .Signature = datagram.Signature,
                               .Reason = ViolationReason::PeerDisconnect,
                               .Action = ViolationAction::Ignore});
}

void IngressEngine::ProcessSegment(const Inbound& datagram, const PacketHeader& header, ByteView chunk) {
  const std::uint64_t limit = _config.Security.MaximumReassembledPacketSize;
  // Judges the declared size before a reassembler is rented. With a unit of 1,200, a count of 100
  // declares 120,000 bytes and exceeds a limit of 65,536. Widening to 64 bits first keeps the
  // product from wrapping. A limit of 0 turns the check off.
  if (limit != 0 && std::uint64_t{_config.MaximumTransmissionUnit} * header.SegmentCount > limit) {
    return Refuse(datagram, ViolationReason::Oversized, ViolationSegmentAssemblyOversized);
  }
  if (_config.MaximumSegments == RavlinConfig::DisabledMaximumSegments) return;

  const auto [assembled, isProtocolViolation] =
      datagram.Connection->GetOrRentReassembler(_config)->TryReassemble(header, chunk, datagram.NowTicks);
  if (isProtocolViolation) return Refuse(datagram, ViolationReason::Malformed, ViolationSegmentMismatch);
  // A reliable message is acknowledged as a whole in DeliverOrdered, so single segments earn no
  // acknowledgement.
  if (!assembled) return;
  if (header.Type == PacketType::ReliableSegmented) return DeliverOrdered(datagram, header.Sequence, assembled);
  _listener.PayloadDelivered({datagram.Connection, assembled, false});
}

// Without the copy, the payload is a view into the receive buffer, which a later burst overwrites.
// A listener that wants it for longer than the call has to copy it itself.
void IngressEngine::DeliverUnreliable(const ConnectionPtr& connection, ByteView payload) {
  if (_copyReceivedPayloads) return _listener.PayloadDelivered({connection, PooledBytes::CopyOf(payload), false});
  _listener.PayloadDelivered({connection, payload, false});
}

// Delivers a reliable message in its turn, together with those that waited for it. If 5 is due and
// 6 and 7 are parked, the arrival of 5 delivers 5, then 6 and 7 from unblocked.
void IngressEngine::DeliverOrdered(const Inbound& datagram, std::uint16_t sequence, ByteView payload) {
  const auto& connection = datagram.Connection;
  PooledVector<PooledBytes> unblocked;
  const auto arrival =
      connection->Reliable.Receive(sequence, payload, _config.Security.MaximumOutOfOrderReliablePackets, unblocked);
  // Ack only what we keep: the sender forgets an acknowledged message.
  if (arrival == ReliableChannel::Arrival::Overflow) {
    return _listener.ViolationOccurred(
        {datagram.From, datagram.Signature, ViolationReason::Oversized, connection, 0, ViolationReorderBufferExceeded});
  }
  EnqueueOrSendAck(connection, sequence);
  // Anything else has been acknowledged, which stops the peer from resending it, but is not
  // delivered now.
  if (arrival != ReliableChannel::Arrival::InOrder) return;
  _listener.PayloadDelivered({connection, payload, true});
  for (const auto& parked : unblocked) _listener.PayloadDelivered({connection, parked, true});
}

void IngressEngine::EnqueueOrSendAck(const ConnectionPtr& connection, std::uint16_t sequence) {
  if (_isAckBatchingEnabled) return connection->Reliable.QueueAck(sequence);
  _acks.push_back({connection, sequence});
}

void IngressEngine::Refuse(const Inbound& datagram, ViolationReason reason, std::optional<std::string> details) {
  _telemetry.OnSecurityDroppedReceived();
  _listener.ViolationOccurred(
      {datagram.From, datagram.Signature, reason, datagram.Connection, datagram.Bytes.size(), std::move(details)});
}

}  // namespace RavlinSocket::inline Transport
