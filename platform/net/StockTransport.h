#pragma once

#include <memory>

#include "platform/net/PolledTransport.h"

namespace Platform {

/// The stock UDP transport: a thin wrapper of ENet, IPv4 only. A side's time-out is how long a peer may leave a packet,
/// or the first request to connect, unanswered. A server started on port 0 makes the port it was given the setting.
class StockTransport : public PolledTransport {
 public:
  StockTransport();
  ~StockTransport() override;

  bool StopRemoteConnection(int connectionId, bool immediately) override;
  RemoteState ConnectionState(int connectionId) const override;
  std::string ConnectionAddress(int connectionId) const override;
  void SendToServer(Channel channel, ByteView packet) override;
  void SendToClient(Channel channel, ByteView packet, int connectionId) override;
  void PumpOutgoing(Role side) override;

 private:
  class Host;

  bool Open(Role side) override;
  void Close(Role side) override;
  void Poll(Role side) override;
  bool OpenClient();
  bool OpenServer();
  void PollClient();
  void PollServer();

  std::unique_ptr<Host> _client;
  std::unique_ptr<Host> _server;
};

}  // namespace Platform
