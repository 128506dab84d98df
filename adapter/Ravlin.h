#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "adapter/ClientSocket.h"
#include "adapter/ServerSocket.h"
#include "platform/net/Transport.h"
#include "transport/packets/PacketHeader.h"

namespace RavlinSocket::Adapter {

/// The reliable-UDP library as a transport of the net layer.
///
/// Outgoing packets are paced so that a peer with the same settings never takes a burst for an attack. When a reliable
/// packet cannot be delivered its connection is closed: none is ever skipped.
class Ravlin final : public Platform::Transport {
 public:
  using Role = Platform::Role;
  using Channel = Platform::Channel;

  /// The largest packet that the adapter takes, on either channel.
  static constexpr std::size_t MaximumTransmissionUnit = 1200;
  static constexpr std::size_t ReliableHeaderBytes = PacketHeader::ComputeHeaderSize(PacketType::Reliable);

  explicit Ravlin(const std::shared_ptr<const Platform::Clock>& clock = Platform::Clock::System());

  /// Advanced Ravlin configuration applied when starting the server or client.
  RavlinConfig& Config() { return *_ravlinConfig; }

  bool StartConnection(Role side) override;
  bool StopConnection(Role side) override;
  /// Always immediate.
  bool StopRemoteConnection(int connectionId, bool immediately) override;

  Platform::LocalState State(Role side) const override;
  Platform::RemoteState ConnectionState(int connectionId) const override;
  std::string ConnectionAddress(int connectionId) const override;

  void SendToServer(Channel channel, Platform::ByteView packet) override;
  void SendToClient(Channel channel, Platform::ByteView packet, int connectionId) override;
  std::size_t Mtu(Channel) const override { return MaximumTransmissionUnit; }

  void PumpIncoming(Role side) override;
  void PumpOutgoing(Role side) override;

  /// Both sides share one time-out.
  double TimeoutSeconds(Role) const override;
  void SetTimeoutSeconds(double seconds, Role) override;
  int MaximumClients() const override;
  void SetMaximumClients(int count) override { _maximumClients = count; }
  std::string ClientAddress() const override { return _clientAddress; }
  void SetClientAddress(std::string address) override { _clientAddress = std::move(address); }
  std::string BindAddress(Platform::AddressType type) const override;
  void SetBindAddress(std::string address, Platform::AddressType type) override;
  /// The port of a running side, the server first; otherwise the setting.
  std::uint16_t Port() const override;
  void SetPort(std::uint16_t port) override { _port = port; }

 private:
  void OnDestroyed() override { Shutdown(); }

  /// IPv4 address to bind the server to. Leave empty to bind to all interfaces.
  std::string _ipv4BindAddress;
  /// IPv6 address to bind the server to. Leave empty to disable IPv6 binding.
  std::string _ipv6BindAddress;
  /// Port used by both server and client.
  std::uint16_t _port = 7770;
  /// Maximum number of clients that may be connected at once.
  int _maximumClients = 4095;
  /// Address the client will connect to.
  std::string _clientAddress = "localhost";
  const std::shared_ptr<RavlinConfig> _ravlinConfig = std::make_shared<RavlinConfig>();

  ServerSocket _serverSocket;
  ClientSocket _clientSocket;
};

}  // namespace RavlinSocket::Adapter
