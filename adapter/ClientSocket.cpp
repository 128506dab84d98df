/*
 * Runs one client connection on top of a manager. A start resolves the host, wires a fresh inbox
 * to a new manager and leaves the connect in a future, which a later PumpIncoming turns into a
 * sender or a stop. Incoming packets go from the inbox to ClientReceived, outgoing ones into the
 * sender, which PumpOutgoing flushes. Most state changes are only queued, and reach listeners at
 * the next PumpIncoming or start.
 */
#include "adapter/ClientSocket.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>

#include "platform/engine/Log.h"

namespace RavlinSocket::Adapter {
namespace {

namespace Log = Platform::Log;
using Platform::IpAddress;

std::optional<IpAddress> Resolve(const std::string& host) {
  if (const auto address = IpAddress::Parse(host)) return address;
  const auto addresses = Platform::LookUpHost(host);
  if (addresses.empty()) return std::nullopt;
  // "localhost" may list IPv6 first, but a server always listens on IPv4 and only sometimes on IPv6.
  if (addresses.front() == IpAddress::LoopbackV6()) {
    // A list with nothing but IPv6 falls through to its first entry.
    if (const auto v4 = std::ranges::find_if_not(addresses, &IpAddress::IsV6); v4 != addresses.end()) return *v4;
  }
  return addresses.front();
}

std::string_view NameOf(ConnectionRejectedReason reason) {
  switch (reason) {
    case ConnectionRejectedReason::BindFailed: return "BindFailed";
    case ConnectionRejectedReason::SignatureRejected: return "SignatureRejected";
    case ConnectionRejectedReason::Blacklisted: return "Blacklisted";
    case ConnectionRejectedReason::Timeout: return "Timeout";
    case ConnectionRejectedReason::NatTraversalFailed: return "NatTraversalFailed";
    case ConnectionRejectedReason::ServerFull: return "ServerFull";
  }
  return {};
}

}  // namespace

// Restarting a Started side reports Stopped and then Starting before the new socket exists. The
// result is true even if the host cannot be resolved; that failure shows as a Stopped at the next
// report.
bool ClientSocket::StartConnection(const std::string& address, std::uint16_t port,
                                   const std::shared_ptr<RavlinConfig>& config) {
  StopSocket();
  QueueState(LocalState::Starting);
  ReportQueuedStates();
  // A handler of Starting may have stopped the side again.
  if (GetConnectionState() != LocalState::Starting) return true;

  _serverAddress = address;
  if (const auto server = Resolve(address)) {
    StartSocket({*server, port}, config);
  } else {
    Log::Error("Could not resolve server address: " + address + ".");
    StopSocket();
  }
  return true;
}

void ClientSocket::StartSocket(const EndPoint& server, const std::shared_ptr<RavlinConfig>& config) {
  // The family has to match the server's, and port 0 lets the system pick a free local port.
  config->BindEndPoints = {EndPoint{server.Address.IsV6() ? IpAddress::AnyV6() : IpAddress::AnyV4(), 0}};
  auto& manager = MakeManager(config);
  _inbox = std::make_shared<ClientInbox>(server);
  // Each handler holds its own share of the inbox, so an event raised after StopSocket still finds
  // a live object.
  manager.PacketReceived.Subscribe(std::bind_front(&ClientInbox::OnPacketReceived, _inbox)).Detach();
  manager.ConnectionClosed.Subscribe(std::bind_front(&ClientInbox::OnConnectionClosed, _inbox)).Detach();
  manager.ConnectionFailed.Subscribe(std::bind_front(&ClientInbox::OnConnectionFailed, _inbox)).Detach();
  manager.UnhandledException.Subscribe(std::bind_front(&LogUnhandled, "client")).Detach();
  _connecting = Future<ConnectionPtr>::From([&] {
    manager.StartAsync();
    return manager.ConnectAsync(server);
  });
}

bool ClientSocket::StopConnection() {
  if (IsStoppedOrStopping()) return false;
  // Before the report, so that it cannot undo a start made by a handler.
  StopSocket();
  SetConnectionState(LocalState::Stopping);
  return true;
}

void ClientSocket::StopSocket() {
  StopManager();
  _inbox.reset();
  _connecting.reset();
  _sender.reset();
}

std::optional<std::uint16_t> ClientSocket::GetPort() const {
  return _inbox ? std::optional(_inbox->Server().Port) : std::nullopt;
}

void ClientSocket::SendToServer(Platform::Channel channel, Platform::ByteView segment) {
  // Both checks count. The sender exists shortly before Started is reported, and after a failed
  // flush the state still reads Started although the sender is gone.
  if (IsStarted() && _sender) _sender->Enqueue({0, segment, channel});
}

void ClientSocket::PumpIncoming() {
  // A handler may stop or restart the side, which leaves the rest of the batch to nobody.
  const auto inbox = _inbox;
  ClientInbox::Batch batch;
  // While the connect is under way nothing is taken, so early packets and failures wait in the
  // inbox.
  if (inbox && (!_connecting || _connecting->IsReady())) {
    batch = inbox->Take();
    if (_connecting) FinishConnecting();
    StopIfEnded(batch);
  }
  ReportQueuedStates();

  for (const auto& packet : batch.Packets) {
    // If the batch also carried the connection's end, StopIfEnded has already emptied _inbox, and
    // the packets are dropped here.
    if (inbox != _inbox) return;
    _transport.ClientReceived.Raise({packet.GetArraySegment(), packet.Channel, 0, _transport.Index()});
  }
}

void ClientSocket::FinishConnecting() {
  try {
    _sender.emplace(std::exchange(_connecting, std::nullopt)->Get(), _pace);
    QueueState(LocalState::Started);
  } catch (const std::exception& error) {
    // GetPort reads the inbox, so this line must run before StopSocket drops it.
    Log::Error(fmt::format("Client failed to connect to {0}:{1} - {2}", _serverAddress, *GetPort(), error.what()));
    StopSocket();
  }
}

void ClientSocket::StopIfEnded(const ClientInbox::Batch& batch) {
  if (const auto& failure = batch.Failure) {
    Log::Warning(
        fmt::format("Client connection failed: {0} - {1}", NameOf(failure->Reason), failure->Message.value_or("")));
    StopSocket();
  } else if (batch.IsClosed && _manager) {
    QueueState(LocalState::Stopping);
    StopSocket();
  }
}

void ClientSocket::PumpOutgoing() {
  if (!_sender) return;
  if (const auto failure = _sender->Flush(*_manager, _clock->Now())) {
    Log::Error("Closing the connection to the server, whose reliable data cannot be delivered: " + *failure);
    // This must precede StopSocket, which drops both the manager and the sender that holds the
    // connection.
    _manager->DisconnectAsync(_sender->Connection());
    QueueState(LocalState::Stopping);
    StopSocket();
  }
}

}  // namespace RavlinSocket::Adapter
