#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adapter/ClientInbox.h"
#include "adapter/CommonSocket.h"

namespace RavlinSocket::Adapter {

/// The client side. Started means that the handshake has gone out; packets wait until the server has answered it, and
/// a server that never does shows as Started until the connection times out.
class ClientSocket final : public CommonSocket {
 public:
  ClientSocket(Platform::Transport& transport, std::shared_ptr<const Platform::Clock> clock)
      : CommonSocket(transport, Platform::Role::Client, std::move(clock)) {}

  /// Reports Starting at once and the outcome at a later tick. It blocks while it looks a host name up, and throws
  /// only for settings that the manager refuses.
  bool StartConnection(const std::string& address, std::uint16_t port, const std::shared_ptr<RavlinConfig>& config);
  /// The server is not told.
  bool StopConnection();

  /// The server's port, while this side runs.
  std::optional<std::uint16_t> GetPort() const;

  void SendToServer(Platform::Channel channel, Platform::ByteView segment);
  void PumpIncoming();
  void PumpOutgoing();

 private:
  void StartSocket(const EndPoint& server, const std::shared_ptr<RavlinConfig>& config);
  void StopSocket();
  void FinishConnecting();
  void StopIfEnded(const ClientInbox::Batch& batch);

  std::string _serverAddress;
  /// Set exactly while there is a manager.
  std::shared_ptr<ClientInbox> _inbox;
  /// Until the handshake has gone out. A stop drops it, and with it the outcome of the start that it overtook.
  std::optional<Future<ConnectionPtr>> _connecting;
  /// From then on.
  std::optional<PacedSender> _sender;
};

}  // namespace RavlinSocket::Adapter
