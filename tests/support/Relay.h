#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/EndPoint.h"
#include "platform/runtime/UdpSocket.h"

namespace Testing {

/// The network between one client and its server: the client sends to the relay, and a rule decides what gets
/// through each way, and how many copies. Datagrams may also be held back for a while, which reorders them; without a
/// delay they keep their order.
class Relay {
 public:
  using Bytes = std::span<const std::uint8_t>;
  /// How many copies of a datagram arrive. It runs on the relay's thread.
  using Rule = std::function<int(Bytes datagram, bool toClient)>;
  using Delay = std::chrono::milliseconds;

  /// Each way alike: a share of datagrams lost, a share of the rest doubled.
  static Rule Weather(double lost, double doubled, std::uint32_t seed = 1) {
    return [random = std::mt19937(seed), chance = std::uniform_real_distribution<>(0, 1), lost, doubled](Bytes,
                                                                                                         bool) mutable {
      return chance(random) < lost ? 0 : chance(random) < doubled ? 2 : 1;
    };
  }

  /// On a port that the system chooses.
  Relay(const Platform::EndPoint& server, Rule rule)
      : Relay({Platform::IpAddress::LoopbackV4(), 0}, server, std::move(rule)) {}

  /// Each datagram that gets through is held back by a time between `least` and `most`.
  Relay(const Platform::EndPoint& own, const Platform::EndPoint& server, Rule rule, Delay least = {}, Delay most = {})
      : _server(server),
        _rule(std::move(rule)),
        _least(least),
        _most(most),
        _socket(own, {.ReceiveBufferBytes = 1 << 20}) {
    _receiver = std::jthread([this] { Receive(); });
    if (_most > Delay::zero()) _sender = std::jthread([this](const std::stop_token& stop) { SendWhenDue(stop); });
  }

  ~Relay() { _socket.StopReceiving(); }

  std::uint16_t Port() const { return _socket.LocalEndPoint().Port; }

  /// Known once the client has sent something; the latest sender, should the client start again.
  Platform::EndPoint Client() const {
    const std::scoped_lock lock(_mutex);
    return _client;
  }

  void SendToClient(Bytes datagram) { _socket.SendTo(datagram, Client()); }

  /// While cut, nothing gets through either way, as when a phone loses its network.
  void Cut(bool isCut) { _isCut = isCut; }

 private:
  using Clock = std::chrono::steady_clock;

  struct Held {
    std::vector<std::uint8_t> Datagram;
    bool ToClient = false;
  };

  void Receive() {
    std::vector<std::uint8_t> buffer(2048);
    for (auto got = _socket.Receive(buffer); got.Error != std::errc::operation_canceled;
         got = _socket.Receive(buffer)) {
      if (got.Error) continue;
      const bool toClient = got.From == _server;
      if (!toClient) {
        const std::scoped_lock lock(_mutex);
        _client = got.From;
      }
      const Bytes datagram(buffer.data(), got.Size);
      if (_isCut) continue;
      for (int left = _rule(datagram, toClient); left > 0; --left) Forward(datagram, toClient);
    }
  }

  void Forward(Bytes datagram, bool toClient) {
    if (_most <= Delay::zero()) {
      _socket.SendTo(datagram, toClient ? Client() : _server);
      return;
    }
    const std::scoped_lock lock(_mutex);
    const auto wait = std::uniform_int_distribution<Delay::rep>(_least.count(), _most.count())(_random);
    _held.emplace(Clock::now() + Delay(wait), Held{{datagram.begin(), datagram.end()}, toClient});
    _due.notify_all();
  }

  void SendWhenDue(const std::stop_token& stop) {
    std::unique_lock lock(_mutex);
    while (_due.wait(lock, stop, [&] { return !_held.empty(); })) {
      const auto next = _held.begin();
      if (const auto when = next->first; Clock::now() < when) {
        _due.wait_until(lock, stop, when, [&] { return _held.begin()->first < when; });
        continue;
      }
      const Held held = std::move(next->second);
      _held.erase(next);
      const Platform::EndPoint target = held.ToClient ? _client : _server;
      lock.unlock();
      if (!_isCut) _socket.SendTo(held.Datagram, target);
      lock.lock();
    }
  }

  const Platform::EndPoint _server;
  const Rule _rule;
  const Delay _least;
  const Delay _most;
  Platform::UdpSocket _socket;
  std::atomic<bool> _isCut = false;
  mutable std::mutex _mutex;
  std::condition_variable_any _due;
  Platform::EndPoint _client;
  std::mt19937 _random{2};
  std::multimap<Clock::time_point, Held> _held;
  std::jthread _receiver;
  std::jthread _sender;
};

}  // namespace Testing
