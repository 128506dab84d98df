#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/net/Wire.h"
#include "platform/runtime/Event.h"

namespace Platform {

/// The state of this process's client side or server side.
enum class LocalState { Stopped, Stopping, Starting, Started };
/// The state of a client as the server side sees it.
enum class RemoteState { Stopped, Started };
/// A transport may be handed any other value too.
enum class Channel : std::uint8_t { Reliable, Unreliable };
enum class AddressType { IPv4, IPv6 };
enum class Role { Client, Server };

struct LocalStateChange {
  LocalState State{};
  int TransportIndex = 0;
};

struct RemoteStateChange {
  RemoteState State{};
  int ConnectionId = 0;
  int TransportIndex = 0;
};

struct ReceivedPacket {
  /// Valid only while the handlers run.
  ByteView Data;
  Platform::Channel Channel{};
  /// 0 on the client side.
  int ConnectionId = 0;
  int TransportIndex = 0;
};

/// Carries packets for a NetworkManager, with a client side and a server side that start and stop on their own.
/// Every call is made, and every event raised, on the main thread; a handler may call back into the transport.
/// The reliable channel delivers every packet once and in order, or else the connection ends.
class Transport : public Component {
 public:
  static constexpr int EveryClient = -1;

  Event<const LocalStateChange&> ClientStateChanged;
  Event<const LocalStateChange&> ServerStateChanged;
  /// A client's Started comes before its first packet.
  Event<const RemoteStateChange&> RemoteStateChanged;
  Event<const ReceivedPacket&> ClientReceived;
  Event<const ReceivedPacket&> ServerReceived;

  /// Called once by the manager that takes the transport into use.
  virtual void Initialize(int index) { _index = index; }
  int Index() const { return _index; }

  /// False when the attempt could not even begin. The outcome arrives as state changes.
  virtual bool StartConnection(Role side) = 0;
  /// Whether there was anything to stop.
  virtual bool StopConnection(Role side) = 0;
  /// Ends one client's connection; unless `immediately`, after what was sent to it where the transport can.
  virtual bool StopRemoteConnection(int connectionId, bool immediately) = 0;
  /// Stops the client side, then the server side.
  virtual void Shutdown() {
    StopConnection(Role::Client);
    StopConnection(Role::Server);
  }

  virtual LocalState State(Role side) const = 0;
  virtual RemoteState ConnectionState(int connectionId) const = 0;
  /// "address:port", or empty.
  virtual std::string ConnectionAddress(int connectionId) const = 0;

  /// Both copy the bytes, and drop them when the side is not started.
  virtual void SendToServer(Channel channel, ByteView packet) = 0;
  virtual void SendToClient(Channel channel, ByteView packet, int connectionId) = 0;
  /// The largest packet that the sends take.
  virtual std::size_t Mtu(Channel channel) const = 0;

  /// At the start of each tick: raises the events for what has happened since the last one.
  virtual void PumpIncoming(Role side) = 0;
  /// At the end of each tick: puts the queued packets on the wire.
  virtual void PumpOutgoing(Role side) = 0;

  // Settings, which a side reads when it starts.
  virtual double TimeoutSeconds(Role side) const = 0;
  virtual void SetTimeoutSeconds(double seconds, Role side) = 0;
  virtual int MaximumClients() const = 0;
  virtual void SetMaximumClients(int count) = 0;
  virtual std::string ClientAddress() const = 0;
  virtual void SetClientAddress(std::string address) = 0;
  virtual std::string BindAddress(AddressType type) const = 0;
  virtual void SetBindAddress(std::string address, AddressType type) = 0;
  virtual std::uint16_t Port() const = 0;
  virtual void SetPort(std::uint16_t port) = 0;

 private:
  int _index = 0;
};

}  // namespace Platform
