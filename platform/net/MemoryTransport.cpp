/*
 * Joins a client and a server on one thread through a shared Link, which holds a queue for each
 * direction. Sending only queues a copy of the packet; the other side receives it when it polls.
 * Closing marks the link, and the other side notices at its own poll, after taking what was still
 * queued.
 */
#include "platform/net/MemoryTransport.h"

#include <fmt/core.h>

#include <utility>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

// Holds plain pointers, so a server must leave the table before it is destroyed. Clients on other
// threads do not see it.
thread_local std::map<std::uint16_t, MemoryTransport*> serversByPort;

auto TakeFirst(auto& queue) {
  auto first = std::move(queue.front());
  queue.pop_front();
  return first;
}

}  // namespace

MemoryTransport::~MemoryTransport() {
  Close(Role::Client);
  Close(Role::Server);
}

bool MemoryTransport::Open(Role side) {
  if (side == Role::Server) {
    const bool free = serversByPort.try_emplace(Port(), this).second;
    if (!free) Log::Error(fmt::format("Server failed to start: port {} is in use.", Port()));
    return free;
  }
  const auto found = serversByPort.find(Port());
  MemoryTransport* const server = found == serversByPort.end() ? nullptr : found->second;
  if (server && std::ssize(server->_clients) < server->MaximumClients()) {
    // Ids count up from 0. With no server, or a full one, the link stays empty and the next poll
    // stops the client.
    _toServer = server->_clients[server->_nextConnectionId++] = std::make_shared<Link>();
  }
  return true;
}

void MemoryTransport::Close(Role side) {
  if (side == Role::Client) {
    if (const auto link = std::exchange(_toServer, nullptr)) link->Closed = true;
    return;
  }
  std::erase_if(serversByPort, [this](const auto& entry) { return entry.second == this; });
  for (const auto& [id, link] : std::exchange(_clients, {})) link->Closed = true;
  _nextConnectionId = 0;
}

void MemoryTransport::Poll(Role side) {
  if (side == Role::Client) return PollClient();
  // A copy, since PollLink erases from the map and handlers may change it; it also keeps each link
  // alive.
  for (const auto& [id, link] : std::map(_clients)) PollLink(id, *link);
}

void MemoryTransport::PollClient() {
  const auto link = _toServer;
  if (link) Report(Role::Client, LocalState::Started);
  while (link && link == _toServer && !link->ToClient.empty()) {
    const Packet packet = TakeFirst(link->ToClient);
    ClientReceived.Raise({packet.Data, packet.Channel, 0, Index()});
  }
  // Skipped when a handler has already stopped or replaced the connection.
  if (link == _toServer && (!link || link->Closed)) StopConnection(Role::Client);
}

void MemoryTransport::PollLink(int connectionId, Link& link) {
  const auto serving = [&] { return State(Role::Server) == LocalState::Started; };
  // Announced is not touched until the server has started, so no client is missed.
  if (serving() && !std::exchange(link.Announced, true)) {
    RemoteStateChanged.Raise({RemoteState::Started, connectionId, Index()});
  }
  while (serving() && !link.ToServer.empty()) {
    const Packet packet = TakeFirst(link.ToServer);
    ServerReceived.Raise({packet.Data, packet.Channel, connectionId, Index()});
  }
  // The erase finds nothing if a handler has stopped the server, and then nothing is reported
  // here.
  if (link.Closed && _clients.erase(connectionId)) {
    RemoteStateChanged.Raise({RemoteState::Stopped, connectionId, Index()});
  }
}

bool MemoryTransport::StopRemoteConnection(int connectionId, bool) {
  const auto found = _clients.find(connectionId);
  // Only marks the link; PollLink removes and reports it. A second call gives false.
  return found != _clients.end() && !std::exchange(found->second->Closed, true);
}

RemoteState MemoryTransport::ConnectionState(int connectionId) const {
  return _clients.contains(connectionId) ? RemoteState::Started : RemoteState::Stopped;
}

std::string MemoryTransport::ConnectionAddress(int connectionId) const {
  return _clients.contains(connectionId) ? fmt::format("memory:{}", connectionId) : "";
}

void MemoryTransport::SendToServer(Channel channel, ByteView packet) {
  if (State(Role::Client) != LocalState::Started || _toServer->Closed) return;
  _toServer->ToServer.push_back({Bytes(packet.begin(), packet.end()), channel});
}

void MemoryTransport::SendToClient(Channel channel, ByteView packet, int connectionId) {
  for (const auto& [id, link] : _clients) {
    if (link->Closed || (id != connectionId && connectionId != EveryClient)) continue;
    link->ToClient.push_back({Bytes(packet.begin(), packet.end()), channel});
  }
}

}  // namespace Platform
