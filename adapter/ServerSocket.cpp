/*
 * Runs the listening side on top of a manager and speaks to listeners in client ids. The manager's
 * events collect in an inbox, and PumpIncoming raises them as remote states first and packets
 * second. Sends are queued as they come; PumpOutgoing hands them to one paced sender per client
 * and flushes those. A stop discards the inbox, the queue and the senders together, since all of
 * them depend on ids that start afresh with the next inbox.
 */
#include "adapter/ServerSocket.h"

#include <fmt/core.h>

#include <functional>

#include "platform/engine/Log.h"

namespace RavlinSocket::Adapter {
namespace {

namespace Log = Platform::Log;
using Platform::IpAddress;
using Platform::RemoteState;

/// Nothing, after an error line, when an address does not parse.
std::optional<std::vector<EndPoint>> ParseBindEndPoints(const std::string& ipv4, const std::string& ipv6,
                                                        std::uint16_t port) {
  // Empty texts differ in meaning: an empty IPv4 address binds every IPv4 interface, while an
  // empty IPv6 one adds nothing. With both empty and port 7770, the result is the IPv4 any address
  // on 7770 alone.
  const auto first = ipv4.empty() ? IpAddress::AnyV4() : IpAddress::Parse(ipv4);
  if (!first) {
    Log::Error("IPv4 bind address " + ipv4 + " failed to parse. Clear the bind address field to use any bind address.");
    return std::nullopt;
  }
  std::vector<EndPoint> endPoints{{*first, port}};
  if (ipv6.empty()) return endPoints;

  const auto second = IpAddress::Parse(ipv6);
  if (!second) {
    Log::Error("IPv6 bind address " + ipv6 +
               " failed to parse. Clear the IPv6 bind address field to disable IPv6 binding.");
    return std::nullopt;
  }
  endPoints.push_back({*second, port});
  return endPoints;
}

}  // namespace

// Returns true even when an address does not parse or the manager fails to start; Stopped is then
// queued for the next report.
bool ServerSocket::StartConnection(std::uint16_t port, int maximumClients, const std::string& ipv4BindAddress,
                                   const std::string& ipv6BindAddress, const std::shared_ptr<RavlinConfig>& config) {
  StopSocket();
  QueueState(LocalState::Starting);
  ReportQueuedStates();

  if (auto endPoints = ParseBindEndPoints(ipv4BindAddress, ipv6BindAddress, port)) {
    config->BindEndPoints = std::move(*endPoints);
    config->MaximumConcurrentConnections = maximumClients;
    StartSocket(config);
  } else {
    StopSocket();
  }
  return true;
}

void ServerSocket::StartSocket(const std::shared_ptr<RavlinConfig>& config) {
  auto& manager = MakeManager(config);
  _inbox = std::make_shared<ServerInbox>();
  manager.ConnectionEstablished.Subscribe(std::bind_front(&ServerInbox::OnConnectionEstablished, _inbox)).Detach();
  manager.ConnectionClosed.Subscribe(std::bind_front(&ServerInbox::OnConnectionClosed, _inbox)).Detach();
  manager.PacketReceived.Subscribe(std::bind_front(&ServerInbox::OnPacketReceived, _inbox)).Detach();
  manager.UnhandledException.Subscribe(std::bind_front(&LogUnhandled, "server")).Detach();
  try {
    // The handlers are subscribed by now, so a client that connects at once is not missed.
    manager.StartAsync();
    QueueState(LocalState::Started);
  } catch (const std::exception& error) {
    Log::Error(std::string("Server failed to start: ") + error.what());
    StopSocket();
  }
}

bool ServerSocket::StopConnection() {
  // While Starting is being reported there is no manager yet, so a stop from that handler is
  // refused and the start goes on.
  if (!_manager || IsStoppedOrStopping()) return false;
  // Only queued, so GetConnectionState goes on saying Started until the next report, although the
  // manager is already gone.
  QueueState(LocalState::Stopping);
  StopSocket();
  return true;
}

void ServerSocket::StopSocket() {
  StopManager();
  _inbox.reset();
  // Leftovers must not survive into the next start, whose clients are numbered from 0 again: a
  // packet meant for the old client 0 would reach the new one.
  _outgoingPackets.clear();
  _senders.clear();
}

bool ServerSocket::StopConnection(int connectionId) {
  const auto connection = Find(connectionId);
  if (!IsStarted() || !connection) return false;
  // No remote state is raised here. Listeners hear Stopped from PumpIncoming, after the inbox has
  // recorded the close.
  _manager->DisconnectAsync(connection);
  return true;
}

RemoteState ServerSocket::GetConnectionState(int connectionId) const {
  const auto connection = Find(connectionId);
  return connection && connection->State() == ConnectionState::Connected ? RemoteState::Started : RemoteState::Stopped;
}

std::string ServerSocket::GetConnectionAddress(int connectionId) const {
  if (!IsStarted()) {
    Log::Warning("Server socket is not started.");
    return {};
  }
  if (const auto connection = Find(connectionId)) return connection->RemoteEndPoint().ToString();
  Log::Warning(fmt::format("Connection Id {0} was not found.", connectionId));
  return {};
}

std::optional<std::uint16_t> ServerSocket::GetPort() const {
  if (!_manager || !_manager->IsRunning()) return std::nullopt;
  return _manager->LocalEndPoints().front().Port;
}

void ServerSocket::SendToClient(Platform::Channel channel, Platform::ByteView segment, int connectionId) {
  // The manager check covers the time after a stop in which the state still reads Started.
  if (IsStarted() && _manager) _outgoingPackets.emplace_back(connectionId, segment, channel);
}

void ServerSocket::PumpIncoming() {
  ReportQueuedStates();
  if (!IsStarted() || !_inbox) return;

  // A handler may stop or restart the side, which leaves the rest of the batch to nobody.
  const auto inbox = _inbox;
  const auto batch = inbox->Take();
  for (const auto& [isConnected, id] : batch.RemoteConnectionEvents) {
    if (inbox != _inbox) return;
    // Whatever the sender still held for this client goes with it.
    if (!isConnected) _senders.erase(id);
    _transport.RemoteStateChanged.Raise(
        {isConnected ? RemoteState::Started : RemoteState::Stopped, id, _transport.Index()});
  }
  for (const auto& packet : batch.Packets) {
    if (inbox != _inbox) return;
    // All disconnects of the batch have been raised by now. A client that sent and closed within
    // one tick therefore loses those packets, as they would otherwise follow its Stopped.
    if (!inbox->Find(packet.ConnectionId)) continue;
    _transport.ServerReceived.Raise(
        {packet.GetArraySegment(), packet.Channel, packet.ConnectionId, _transport.Index()});
  }
}

void ServerSocket::PumpOutgoing() {
  for (auto& packet : std::exchange(_outgoingPackets, {})) {
    if (packet.ConnectionId != Platform::Transport::EveryClient) {
      Hold(std::move(packet));
      continue;
    }
    // The ids are read now and not at the send, so a client that connected in between gets the
    // packet too. Each client gets its own copy of the bytes. The inbox exists here, because
    // packets are queued only with a manager and StopSocket clears the queue.
    for (const int id : _inbox->ConnectionIds()) Hold({id, packet.GetArraySegment(), packet.Channel});
  }

  const auto now = _clock->Now();
  for (auto& [id, sender] : _senders) {
    // A client may be gone while its sender remains, until PumpIncoming handles the disconnect.
    if (sender.IsIdle() || !Find(id)) continue;
    if (const auto failure = sender.Flush(*_manager, now)) {
      Log::Error(fmt::format("Closing connection {}, whose reliable data cannot be delivered: {}", id, *failure));
      // This leaves _senders alone, so the loop may go on. The failed sender ignores further
      // packets and counts as idle from here on.
      StopConnection(id);
    }
  }
}

void ServerSocket::Hold(Packet packet) {
  const int id = packet.ConnectionId;
  if (const auto connection = Find(id)) {
    // The first packet to a client creates its sender; later ones join the same queue, which keeps
    // their order and the record of recent sends. A packet for an unknown id is dropped.
    _senders.try_emplace(id, connection, _pace).first->second.Enqueue(std::move(packet));
  }
}

}  // namespace RavlinSocket::Adapter
