#pragma once

#include <deque>
#include <map>
#include <memory>

#include "platform/net/PolledTransport.h"

namespace Platform {

/// A lossless transport for tests. A client reaches whichever memory transport of the same thread serves its port,
/// whatever the address, and stops at the next tick when there is none. Nothing ever times out.
class MemoryTransport final : public PolledTransport {
 public:
  ~MemoryTransport() override;

  bool StopRemoteConnection(int connectionId, bool immediately) override;
  RemoteState ConnectionState(int connectionId) const override;
  std::string ConnectionAddress(int connectionId) const override;
  void SendToServer(Channel channel, ByteView packet) override;
  void SendToClient(Channel channel, ByteView packet, int connectionId) override;
  void PumpOutgoing(Role) override {}

 private:
  struct Packet {
    Bytes Data;
    Platform::Channel Channel;
  };

  /// Shared by the two ends. What was sent before it closed still arrives.
  struct Link {
    std::deque<Packet> ToServer;
    std::deque<Packet> ToClient;
    bool Announced = false;
    bool Closed = false;
  };

  bool Open(Role side) override;
  void Close(Role side) override;
  void Poll(Role side) override;
  void PollClient();
  void PollLink(int connectionId, Link& link);

  std::shared_ptr<Link> _toServer;
  std::map<int, std::shared_ptr<Link>> _clients;
  int _nextConnectionId = 0;
};

}  // namespace Platform
