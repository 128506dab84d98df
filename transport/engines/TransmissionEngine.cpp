/*
 * Builds packets and sends them, directly or through the latency simulator. Sends to a connection
 * get their target from Address, which also notes the sending; SendRawAsync then picks the route,
 * and the outlet picks the socket and counts what it took. Reliable messages enter the
 * connection's channel before they are sent. With the simulator off, SendAcks goes past
 * SendRawAsync and hands whole batches to the outlet.
 */
#include "transport/engines/TransmissionEngine.h"

#include <array>
#include <stdexcept>

namespace RavlinSocket::inline Transport {

TransmissionEngine::TransmissionEngine(SocketPtr ipv4Socket, SocketPtr ipv6Socket, const RavlinConfig& config,
                                       std::shared_ptr<Telemetry> telemetry, const Platform::Clock& clock)
    : _outlet(std::make_shared<Outlet>(Outlet{std::move(ipv4Socket), std::move(ipv6Socket), std::move(telemetry)})),
      _config(config),
      _clock(clock),
      _latencySimulator(config.LatencySimulator),
      _isLatencySimulatorEnabled(_latencySimulator.IsEnabled()) {
  // SocketFor falls back on the IPv4 socket, so it must exist, while the IPv6 one may be null. The
  // check looks at the outlet because the parameter has been moved from.
  if (!_outlet->Ipv4Socket) throw std::invalid_argument("ipv4Socket");
}

// A socket bound to an IPv6 address sees IPv4 peers in their mapped form. Putting the target in
// that form lets it match the sender address of the datagrams that come back.
EndPoint TransmissionEngine::AsSeenBySocket(const EndPoint& target) const {
  if (!_outlet->SocketFor(target).LocalEndPoint().Address.IsV6()) return target;
  return {target.Address.MappedToV6(), target.Port};
}

Future<> TransmissionEngine::SendUnreliableUnsegmentedAsync(RavlinConnection& connection, ByteView payload,
                                                            const std::stop_token& stop) {
  return SendPacketAsync({PacketType::None}, payload, Address(connection), stop);
}

Future<> TransmissionEngine::SendReliableUnsegmentedAsync(RavlinConnection& connection, ByteView payload,
                                                          const std::stop_token& stop) {
  // Enqueued before it is sent, so that even a very quick acknowledgement finds the message in the
  // channel.
  const auto message = connection.Reliable.EnqueueSingle(_config.Reliable.MaximumPending, NowTicks(_clock),
                                                         PacketType::Reliable, payload);
  return SendDatagramsAsync(connection, *message, stop);
}

Future<> TransmissionEngine::SendSegmentedAsync(RavlinConnection& connection, ByteView payload, bool isReliable,
                                                PacketSplitter& splitter, const std::stop_token& stop) {
  // The channel calls this with the sequence it assigns, and all segments of the message share it.
  // An unreliable message has no place in the order and passes 0.
  const auto build = [&](std::uint16_t sequence) { return splitter.Split(payload, isReliable, sequence); };
  if (!isReliable) return SendDatagramsAsync(connection, build(0), stop);
  const auto message = connection.Reliable.Enqueue(_config.Reliable.MaximumPending, NowTicks(_clock), build);
  return SendDatagramsAsync(connection, *message, stop);
}

Future<> TransmissionEngine::SendDatagramsAsync(RavlinConnection& connection, const Datagrams& message,
                                                const std::stop_token& stop) {
  // Taken once, so a message of many segments notes its sending once.
  const auto& target = Address(connection);
  Future<> all;
  for (const auto datagram : message.Segments) {
    // None waits for the one before, so that the simulator can reorder them.
    all = WhenBoth(all, SendRawAsync(datagram, target, stop));
    // Stops at a failure that is already known: if the third of ten segments fails at once, the
    // other seven are not tried. The failure of a delayed segment shows only in the returned
    // future.
    if (all.IsReady() && all.Error()) break;
  }
  return all;
}

Future<> TransmissionEngine::SendAckAsync(RavlinConnection& connection, std::uint16_t sequence,
                                          const std::stop_token& stop) {
  return SendPacketAsync({PacketType::Ack, sequence}, {}, Address(connection), stop);
}

void TransmissionEngine::SendAcks(std::span<const Ack> acks, const std::stop_token& stop) {
  if (acks.empty()) return;
  // Under the simulator each acknowledgement needs a fate of its own, so they cannot go as a
  // batch.
  if (_isLatencySimulatorEnabled) {
    for (const auto& [connection, sequence] : acks) SendAckAsync(*connection, sequence, stop);
    return;
  }
  constexpr std::size_t Batch = 64;
  constexpr auto AckSize = PacketHeader::ComputeHeaderSize(PacketType::Ack);
  std::array<std::array<std::uint8_t, AckSize>, Batch> built;
  std::array<Platform::UdpSocket::Outgoing, Batch> datagrams;
  Platform::UdpSocket* socket = nullptr;
  std::size_t count = 0;
  // Sends what has gathered and starts again at slot 0. The datagrams are views into built, so a
  // slot may be written again only after this. The test for 0 also covers the first
  // acknowledgement, when no socket has been chosen.
  const auto flush = [&] {
    if (count != 0) _outlet->SendManyDirect(*socket, std::span(datagrams).first(count));
    count = 0;
  };
  for (const auto& [connection, sequence] : acks) {
    const auto& target = Address(*connection);
    auto& through = _outlet->SocketFor(target);
    // A batch goes through one socket, so a change of socket ends it just as a full array does.
    // For one socket, 130 acknowledgements go out as 64, 64 and 2.
    if (count == Batch || &through != socket) flush();
    socket = &through;
    PacketHeader{PacketType::Ack, sequence}.Write(built[count]);
    datagrams[count] = {built[count], target};
    ++count;
  }
  flush();
}

Future<> TransmissionEngine::SendKeepAliveAsync(RavlinConnection& connection, const std::stop_token& stop) {
  return SendPacketAsync({PacketType::KeepAlive}, {}, Address(connection), stop);
}

Future<> TransmissionEngine::SendDisconnectAsync(RavlinConnection& connection, const std::stop_token& stop) {
  return SendPacketAsync({PacketType::Disconnect}, {}, Address(connection), stop);
}

// Takes an endpoint because a handshake may go to a peer without a connection; a caller that has
// one notes the sending itself. The nonce is drawn anew on each call, so that the receiver's
// replay check does not turn away a repeated handshake.
Future<> TransmissionEngine::SendHandshakeAsync(const EndPoint& target, HandshakeMark mark,
                                                const std::stop_token& stop) {
  return SendPacketAsync({PacketType::Handshake}, mark.DrawNonce(), target, stop);
}

Future<> TransmissionEngine::SendNatProbeAsync(const EndPoint& target, const std::stop_token& stop) {
  return SendPacketAsync({PacketType::NatProbe}, {}, target, stop);
}

Future<> TransmissionEngine::SendNatChallengeAsync(const EndPoint& target, ByteView token,
                                                   const std::stop_token& stop) {
  return SendPacketAsync({PacketType::NatChallenge}, token, target, stop);
}

Future<> TransmissionEngine::SendRawAsync(ByteView datagram, const EndPoint& target, const std::stop_token& stop) {
  if (!_isLatencySimulatorEnabled) return _outlet->SendDirectAsync(datagram, target);
  // Holds the outlet and not the engine, so a delayed send still has its sockets and counters if
  // the engine is gone by then.
  const auto sender = [outlet = _outlet](ByteView bytes, const EndPoint& to) {
    return outlet->SendDirectAsync(bytes, to);
  };
  return _latencySimulator.ProcessAsync(datagram, target, sender, stop);
}

// Also notes the time of sending on the connection, so call it only when something is about to go
// out.
const EndPoint& TransmissionEngine::Address(RavlinConnection& connection) const {
  connection.NoteSent(NowTicks(_clock));
  return connection.RemoteEndPoint();
}

Future<> TransmissionEngine::SendPacketAsync(const PacketHeader& header, ByteView body, const EndPoint& target,
                                             const std::stop_token& stop) {
  // This buffer lasts only until the return. That is enough, as a direct send has finished by then
  // and the simulator copies what it delays.
  PooledBytes datagram(header.Size() + body.size());
  header.BuildPacket(datagram, body);
  return SendRawAsync(datagram, target, stop);
}

// An IPv6 target goes through the IPv4 socket when there is no IPv6 one.
Platform::UdpSocket& TransmissionEngine::Outlet::SocketFor(const EndPoint& target) const {
  return target.Address.IsV6() && Ipv6Socket ? *Ipv6Socket : *Ipv4Socket;
}

Future<> TransmissionEngine::Outlet::SendDirectAsync(ByteView datagram, const EndPoint& target) const {
  // The socket's error comes back as a failed future and is not thrown here. Only what the socket
  // took is counted.
  if (const auto error = SocketFor(target).SendTo(datagram, target)) {
    return Future<>::Failed(std::make_exception_ptr(std::system_error(error)));
  }
  Counters->OnSent(datagram.size());
  return {};
}

void TransmissionEngine::Outlet::SendManyDirect(Platform::UdpSocket& socket,
                                                std::span<const Platform::UdpSocket::Outgoing> datagrams) const {
  // They are all of a size.
  const auto sent = socket.SendMany(datagrams).Count;
  for (std::size_t i = 0; i < sent; ++i) Counters->OnSent(datagrams[i].Bytes.size());
}

}  // namespace RavlinSocket::inline Transport
