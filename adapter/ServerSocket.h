#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "adapter/CommonSocket.h"
#include "adapter/ServerInbox.h"

namespace RavlinSocket::Adapter {

/// The server side. Each start numbers its clients from 0, and a client that reconnects gets a new number.
class ServerSocket final : public CommonSocket {
 public:
  ServerSocket(Platform::Transport& transport, std::shared_ptr<const Platform::Clock> clock)
      : CommonSocket(transport, Platform::Role::Server, std::move(clock)) {}

  /// Reports Starting at once and the outcome at the next tick. Throws only for settings that the manager refuses.
  bool StartConnection(std::uint16_t port, int maximumClients, const std::string& ipv4BindAddress,
                       const std::string& ipv6BindAddress, const std::shared_ptr<RavlinConfig>& config);
  /// Clients are not told.
  bool StopConnection();
  bool StopConnection(int connectionId);

  using CommonSocket::GetConnectionState;
  Platform::RemoteState GetConnectionState(int connectionId) const;
  std::string GetConnectionAddress(int connectionId) const;
  /// The port that it is bound to, while it runs.
  std::optional<std::uint16_t> GetPort() const;

  void SendToClient(Platform::Channel channel, Platform::ByteView segment, int connectionId);
  void PumpIncoming();
  void PumpOutgoing();

 private:
  void StartSocket(const std::shared_ptr<RavlinConfig>& config);
  void StopSocket();
  ConnectionPtr Find(int connectionId) const { return _inbox ? _inbox->Find(connectionId) : nullptr; }
  void Hold(Packet packet);

  /// Set exactly while there is a manager.
  std::shared_ptr<ServerInbox> _inbox;
  PooledVector<Packet> _outgoingPackets;
  std::unordered_map<int, PacedSender> _senders;
};

}  // namespace RavlinSocket::Adapter
