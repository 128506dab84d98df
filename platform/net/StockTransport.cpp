/*
 * Carries packets over UDP through ENet. A Host wraps one ENet host for either side and translates
 * between ENet's peers and the connection ids used elsewhere. Opening a side creates its Host, and
 * closing it destroys the Host. Polling turns ENet events into transport events, while sent
 * packets wait in ENet until it is flushed or next serviced.
 */
#include "platform/net/StockTransport.h"

#include <enet/enet.h>
#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

// Channel 0 is reliable and channel 1 unreliable, on both ends.
constexpr std::size_t ChannelCount = 2;
/// A flood must not keep a tick from ending.
constexpr int MostEventsPerTick = 4096;

// Owns the received packet, since ENet leaves it to the receiver to destroy. It therefore outlives
// a Host closed by a handler.
struct PeerEvent {
  ENetEventType Type{};
  int ConnectionId = 0;
  Platform::Channel Channel{};
  std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)> Packet{nullptr, &enet_packet_destroy};

  // The result only points into the packet, so it must not be used after this event is gone.
  ReceivedPacket Received(int transportIndex) const {
    return {{Packet->data, Packet->dataLength}, Channel, ConnectionId, transportIndex};
  }
};

}  // namespace

/// One socket and its peers. ENet reuses its peer slots, so connection ids are counted here instead.
class StockTransport::Host {
 public:
  /// Nothing when the socket cannot be made or bound.
  static std::unique_ptr<Host> Create(const ENetAddress* bindTo, int peers, double timeoutSeconds, std::size_t mtu) {
    // Runs once, at the first call, however many hosts are made.
    [[maybe_unused]] static const int initialised = enet_initialize();
    // ENet refuses a host with more peers than its protocol can number, and a limit of zero still
    // gives one slot.
    const int slots = std::clamp<int>(peers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* const host = enet_host_create(bindTo, slots, ChannelCount, 0, 0);
    if (!host) return nullptr;
    // ENet would otherwise allocate whatever size a sender claims for a fragmented packet.
    host->maximumPacketSize = mtu;
    return std::make_unique<Host>(host, timeoutSeconds);
  }

  // 15 seconds become 15000 milliseconds. The lower bound matters because ENet takes a timeout of
  // 0 as its own default, and the upper one keeps the value within 32 bits.
  Host(ENetHost* host, double timeoutSeconds)
      : _host(host), _timeoutMilliseconds(static_cast<enet_uint32>(std::clamp(timeoutSeconds * 1000, 1.0, 1e9))) {}
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  ~Host() {
    // Sends what is still queued before the peers are told. The immediate disconnect sends one
    // notice without waiting for an answer, as the host is about to go.
    enet_host_flush(_host);
    for (const auto& [id, peer] : _peers) enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(_host);
  }

  std::uint16_t Port() const { return _host->address.port; }

  bool Connect(const ENetAddress& server) {
    ENetPeer* const peer = enet_host_connect(_host, &server, ChannelCount, 0);
    // Admitted before the connection is established, so the server's peer has id 0, which
    // SendToServer uses.
    if (peer) Admit(peer);
    return peer != nullptr;
  }

  ENetPeer* Find(int connectionId) const {
    const auto found = _peers.find(connectionId);
    return found == _peers.end() ? nullptr : found->second;
  }

  void Send(Channel channel, ByteView bytes, int connectionId) {
    if (connectionId == EveryClient) {
      // Calls itself once for each peer, so each gets a packet of its own.
      for (const auto& [id, peer] : _peers) Send(channel, bytes, id);
    } else if (ENetPeer* const peer = Find(connectionId)) {
      const bool reliable = channel != Channel::Unreliable;
      ENetPacket* const packet =
          enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
      // ENet takes over the packet only when the send succeeds. Otherwise it must be destroyed
      // here.
      if (enet_peer_send(peer, reliable ? 0 : 1, packet) < 0) enet_packet_destroy(packet);
    }
  }

  void Flush() { enet_host_flush(_host); }

  std::optional<PeerEvent> NextEvent() {
    ENetEvent event;
    // The zero timeout makes this return at once. An error gives a negative result and ends the
    // loop like an empty queue.
    while (enet_host_service(_host, &event, 0) > 0) {
      // A client's peer was already admitted by Connect and must not get a second id.
      if (event.type == ENET_EVENT_TYPE_CONNECT && !_ids.contains(event.peer)) Admit(event.peer);
      // Takes ownership before the check below, so the packet of an unknown peer is freed when the
      // loop continues.
      PeerEvent next{.Type = event.type, .Packet = {event.packet, &enet_packet_destroy}};
      const auto known = _ids.find(event.peer);
      if (known == _ids.end()) continue;

      next.ConnectionId = known->second;
      if (event.type == ENET_EVENT_TYPE_RECEIVE && event.channelID != 0) next.Channel = Channel::Unreliable;
      // The peer's slot may be reused, so its id is forgotten now. Find no longer knows the id
      // when the caller handles this event.
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        _peers.erase(known->second);
        _ids.erase(known);
      }
      return next;
    }
    return std::nullopt;
  }

 private:
  void Admit(ENetPeer* peer) {
    // With equal minimum and maximum, the configured time alone decides when an unanswered
    // reliable packet ends the connection.
    enet_peer_timeout(peer, 0, _timeoutMilliseconds, _timeoutMilliseconds);
    // The two maps mirror each other, and entries are added and removed in both together.
    _ids[peer] = _nextId;
    _peers[_nextId++] = peer;
  }

  ENetHost* const _host;
  const enet_uint32 _timeoutMilliseconds;
  std::map<int, ENetPeer*> _peers;
  std::map<ENetPeer*, int> _ids;
  int _nextId = 0;
};

StockTransport::StockTransport() = default;
StockTransport::~StockTransport() = default;

bool StockTransport::Open(Role side) { return side == Role::Server ? OpenServer() : OpenClient(); }

bool StockTransport::OpenClient() {
  ENetAddress server{.port = Port()};
  if (enet_address_set_host(&server, ClientAddress().c_str()) != 0) {
    Log::Error(fmt::format("Could not resolve server address: {}.", ClientAddress()));
    return false;
  }
  // Without an address to bind, the host accepts no incoming connections. Its single slot is for
  // the server.
  _client = Host::Create(nullptr, 1, TimeoutSeconds(Role::Client), Mtu(Channel::Reliable));
  if (_client && _client->Connect(server)) return true;
  _client.reset();
  Log::Error("Client failed to open a socket.");
  return false;
}

bool StockTransport::OpenServer() {
  const std::string bindTo = BindAddress(AddressType::IPv4);
  ENetAddress address{.host = ENET_HOST_ANY, .port = Port()};
  if (!BindAddress(AddressType::IPv6).empty()) {
    Log::Error("Server failed to start: the stock transport speaks IPv4 only.");
    return false;
  }
  // An empty bind address leaves the server listening on every interface. If the text cannot be
  // parsed, _server stays empty and the check below reports it.
  if (bindTo.empty() || enet_address_set_host_ip(&address, bindTo.c_str()) == 0) {
    _server = Host::Create(&address, MaximumClients(), TimeoutSeconds(Role::Server), Mtu(Channel::Reliable));
  }
  if (!_server) {
    Log::Error(fmt::format("Server failed to start: cannot bind {}:{}.", bindTo, Port()));
    return false;
  }
  // With port 0 the system picks a free one. Storing it lets Port() return the real number.
  SetPort(_server->Port());
  return true;
}

// The Host's destructor notifies the peers.
void StockTransport::Close(Role side) { (side == Role::Server ? _server : _client).reset(); }

void StockTransport::Poll(Role side) { side == Role::Server ? PollServer() : PollClient(); }

void StockTransport::PollClient() {
  // The host is checked each time round, because a handler may have closed the side. Events beyond
  // the limit wait for the next tick.
  for (int count = 0; _client && count < MostEventsPerTick; ++count) {
    const auto event = _client->NextEvent();
    if (!event) return;
    if (event->Type == ENET_EVENT_TYPE_RECEIVE) {
      ClientReceived.Raise(event->Received(Index()));
    } else if (event->Type == ENET_EVENT_TYPE_CONNECT) {
      Report(Role::Client, LocalState::Started);
    } else {
      // Also reached when the server never answered, as ENet reports a failed attempt as a
      // disconnect.
      StopConnection(Role::Client);
    }
  }
}

void StockTransport::PollServer() {
  for (int count = 0; _server && count < MostEventsPerTick; ++count) {
    const auto event = _server->NextEvent();
    if (!event) return;
    if (event->Type == ENET_EVENT_TYPE_RECEIVE) {
      ServerReceived.Raise(event->Received(Index()));
    } else {
      const bool connected = event->Type == ENET_EVENT_TYPE_CONNECT;
      RemoteStateChanged.Raise({connected ? RemoteState::Started : RemoteState::Stopped, event->ConnectionId, Index()});
    }
  }
}

void StockTransport::PumpOutgoing(Role side) {
  if (const auto& host = side == Role::Server ? _server : _client) host->Flush();
}

bool StockTransport::StopRemoteConnection(int connectionId, bool immediately) {
  ENetPeer* const peer = _server ? _server->Find(connectionId) : nullptr;
  // The immediate form discards queued packets, and the other sends them first. In both cases the
  // peer keeps its id until ENet reports the disconnect, which then raises the Stopped event.
  if (peer) (immediately ? enet_peer_disconnect : enet_peer_disconnect_later)(peer, 0);
  return peer != nullptr;
}

RemoteState StockTransport::ConnectionState(int connectionId) const {
  return _server && _server->Find(connectionId) ? RemoteState::Started : RemoteState::Stopped;
}

std::string StockTransport::ConnectionAddress(int connectionId) const {
  const ENetPeer* const peer = _server ? _server->Find(connectionId) : nullptr;
  // Room for the longest IPv4 text and its terminating null.
  char address[sizeof "255.255.255.255"];
  if (!peer || enet_address_get_host_ip(&peer->address, address, sizeof address) != 0) return "";
  return fmt::format("{}:{}", address, peer->address.port);
}

void StockTransport::SendToServer(Channel channel, ByteView packet) {
  // The client's host exists whenever the state is Started. Packets sent before that are dropped,
  // not queued.
  if (State(Role::Client) == LocalState::Started) _client->Send(channel, packet, 0);
}

void StockTransport::SendToClient(Channel channel, ByteView packet, int connectionId) {
  if (_server) _server->Send(channel, packet, connectionId);
}

}  // namespace Platform
