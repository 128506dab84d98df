#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/runtime/UdpSocket.h"
#include "transport/Basics.h"

namespace RavlinSocket::Adapter {

/// The network between one client and its server: the client connects to it, and a rule decides what gets through.
class Relay {
 public:
  /// How many copies of a datagram arrive. It runs on the relay's thread.
  using Rule = std::function<int(ByteView datagram, bool toClient)>;

  Relay(const EndPoint& server, Rule rule) : _server(server), _rule(std::move(rule)) {}
  ~Relay() { _socket.StopReceiving(); }

  std::uint16_t Port() const { return _socket.LocalEndPoint().Port; }

  /// Known once the client has sent something.
  EndPoint Client() const {
    const std::scoped_lock lock(_mutex);
    return _client;
  }

  void SendToClient(ByteView datagram) { _socket.SendTo(datagram, Client()); }

 private:
  void Run() {
    std::array<std::uint8_t, 2048> buffer;
    for (auto got = _socket.Receive(buffer); got.Error != std::errc::operation_canceled;
         got = _socket.Receive(buffer)) {
      if (got.Error) continue;
      const bool toClient = got.From == _server;
      if (!toClient) {
        const std::scoped_lock lock(_mutex);
        _client = got.From;
      }
      const ByteView datagram(buffer.data(), got.Size);
      for (int left = _rule(datagram, toClient); left > 0; --left)
        _socket.SendTo(datagram, toClient ? Client() : _server);
    }
  }

  const EndPoint _server;
  const Rule _rule;
  Platform::UdpSocket _socket{{Platform::IpAddress::LoopbackV4(), 0}, {.ReceiveBufferBytes = 1 << 20}};
  mutable std::mutex _mutex;
  EndPoint _client;
  std::jthread _thread{[this] { Run(); }};
};

}  // namespace RavlinSocket::Adapter
