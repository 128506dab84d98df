/*
 * Gives the transport tests real managers and bare sockets that talk to each other over loopback
 * UDP. A started peer hooks a journal to its manager's events; the handlers append to lists under
 * a mutex, and tests poll copies of those lists until the expected event shows up. A raw peer does
 * without a manager: its own thread queues each datagram that the socket hands over, and the test
 * takes them out in order of arrival. The byte builders at the end make datagrams for such a peer
 * to send or to compare with what it received.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime/Text.h"
#include "platform/runtime/UdpSocket.h"
#include "tests/support/Loopback.h"
#include "transport/core/RavlinManager.h"

namespace RavlinSocket::Testing {

using namespace std::chrono_literals;

/// Polls until the condition holds; false after the limit, which only a fault reaches.
inline bool WaitUntil(const auto& condition, std::chrono::milliseconds limit = 20s) {
  // A steady clock, so that a change of the system time neither cuts the wait short nor stretches
  // it.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so it gets at least one chance even with a limit
  // of zero, and one more after the last sleep.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

/// A loopback address for this test alone: 127.x.y.z, or ::1 for IPv6.
inline Platform::IpAddress OwnAddress(bool isV6) {
  return isV6 ? Platform::IpAddress::LoopbackV6() : *Platform::IpAddress::Parse(::Testing::OwnLoopbackAddress());
}

// Port 0 lets the system pick a free port, so tests ask the running manager for its end point
// instead of reading it from here.
inline std::shared_ptr<RavlinConfig> Settings(const Platform::IpAddress& address, std::uint16_t port = 0) {
  auto config = std::make_shared<RavlinConfig>();
  config->BindEndPoints = {{address, port}};
  return config;
}

/// What one manager has told its subscribers. Any thread may write it; tests read it through the accessors.
class Journal {
 public:
  // A copy of what the event carried, to be looked at after the handler has returned. Of the
  // connection only its presence is kept.
  struct Violation {
    ViolationReason Reason;
    std::optional<std::string> Details;
    std::size_t PacketSize;
    bool HasConnection;
    std::uint64_t Signature;
  };

  // The handlers capture this journal by address, so it has to stay in place for as long as the
  // manager may call them.
  void Hook(RavlinManager& manager) {
    _subscriptions.push_back(manager.PacketReceived.Subscribe([this](const PacketReceivedEventArgs& packet) {
      Add(packet.IsReliable ? _reliable : _unreliable, std::string(Platform::AsText(packet.Payload)));
    }));
    _subscriptions.push_back(manager.ConnectionEstablished.Subscribe(
        [this](const ConnectionEventArgs& args) { Add(_established, args.Connection); }));
    _subscriptions.push_back(
        manager.ConnectionClosed.Subscribe([this](const ConnectionEventArgs& args) { Add(_closed, args.Connection); }));
    _subscriptions.push_back(
        manager.ConnectionFailed.Subscribe([this](const ConnectionFailedEventArgs& args) { Add(_failed, args); }));
    // The one handler that returns something. It locks by itself instead of calling Add, because
    // the record and the reading of _answer share one lock and the mutex is not recursive.
    _subscriptions.push_back(manager.ViolationDetected.Subscribe([this](const ViolationEventArgs& args) {
      const std::scoped_lock lock(_mutex);
      _violations.push_back({args.Reason, args.Details, args.PacketSize, args.Connection != nullptr, args.Signature});
      return _answer.value_or(args.Action);
    }));
    _subscriptions.push_back(manager.UnhandledException.Subscribe(
        [this](const std::exception_ptr& error) { Add(_errors, Platform::ErrorText(error)); }));
  }

  std::vector<std::string> Reliable() const { return Read(_reliable); }
  std::vector<std::string> Unreliable() const { return Read(_unreliable); }
  std::vector<ConnectionPtr> Established() const { return Read(_established); }
  std::vector<ConnectionPtr> Closed() const { return Read(_closed); }
  std::vector<ConnectionFailedEventArgs> Failed() const { return Read(_failed); }
  std::vector<Violation> Violations() const { return Read(_violations); }
  std::vector<std::string> Errors() const { return Read(_errors); }

  /// What the violation handler answers from now on; the proposed action when empty.
  void Answer(std::optional<ViolationAction> action) {
    const std::scoped_lock lock(_mutex);
    _answer = action;
  }

 private:
  // The item comes in by value, so it is built before the lock is taken and only the push happens
  // under it.
  template <typename T>
  void Add(std::vector<T>& list, T item) {
    const std::scoped_lock lock(_mutex);
    list.push_back(std::move(item));
  }

  // The copy is complete before the lock is released, so the caller gets a snapshot that later
  // events do not change.
  template <typename T>
  std::vector<T> Read(const std::vector<T>& list) const {
    const std::scoped_lock lock(_mutex);
    return list;
  }

  // Guards the lists and _answer, but not _subscriptions, which only Hook touches. It is mutable
  // so that the const readers can lock it.
  mutable std::mutex _mutex;
  std::vector<std::string> _reliable, _unreliable, _errors;
  std::vector<ConnectionPtr> _established, _closed;
  std::vector<ConnectionFailedEventArgs> _failed;
  std::vector<Violation> _violations;
  std::optional<ViolationAction> _answer;
  std::vector<Platform::Subscription> _subscriptions;
};

/// A started manager with its journal. The journal outlives the manager's handlers.
struct Peer {
  explicit Peer(std::shared_ptr<RavlinConfig> settings,
                std::shared_ptr<const Platform::Clock> clock = Platform::Clock::System())
      : Config(std::move(settings)), Manager(Config, std::move(clock)) {
    // Hooked before the start, so that events from the manager's first moments are recorded too.
    Log.Hook(Manager);
    Manager.StartAsync();
  }

  // Settings binds a single end point, so the front one is the right one, and it holds the port
  // actually chosen.
  EndPoint Local() const { return Manager.LocalEndPoints().front(); }

  ConnectionPtr Find(const EndPoint& endPoint) const { return Manager.Connections().Find(endPoint); }

  // Members are built in this order and destroyed in reverse: Manager needs Config during
  // construction and has to go before Log.
  std::shared_ptr<RavlinConfig> Config;
  Journal Log;
  RavlinManager Manager;
};

/// Connects the client to the server and waits until both sides are Connected; gives the client's connection.
inline ConnectionPtr Connect(Peer& client, Peer& server) {
  auto connection = client.Manager.ConnectAsync(server.Local()).Get();
  // The server's event is awaited too, since callers go on to take its side of the connection from
  // that log. Any earlier entry satisfies this, so it proves nothing about a second client.
  EXPECT_TRUE(WaitUntil(
      [&] { return connection->State() == ConnectionState::Connected && !server.Log.Established().empty(); }));
  return connection;
}

/// A bare socket that speaks the wire format by hand, and keeps what it receives.
class RawPeer {
 public:
  explicit RawPeer(const Platform::IpAddress& address) : _socket({address, 0}), _receiving([this] { ReceiveAll(); }) {}
  // The thread leaves its loop only when Receive reports an error, so receiving is stopped first
  // and the thread joined after. A std::thread destroyed while joinable would end the program.
  ~RawPeer() {
    _socket.StopReceiving();
    _receiving.join();
  }

  EndPoint Local() const { return _socket.LocalEndPoint(); }

  // A failed assertion leaves only this function; the calling test carries on.
  void Send(std::vector<std::uint8_t> datagram, const EndPoint& to) { ASSERT_FALSE(_socket.SendTo(datagram, to)); }

  /// The next datagram received, or nothing when none comes within the limit.
  std::optional<std::vector<std::uint8_t>> Next(std::chrono::milliseconds limit = 20s) {
    std::unique_lock lock(_mutex);
    // The predicate covers both a datagram that was queued before the call and a wake-up without
    // one.
    if (!_arrived.wait_for(lock, limit, [&] { return !_datagrams.empty(); })) return std::nullopt;
    auto datagram = std::move(_datagrams.front());
    _datagrams.pop_front();
    return datagram;
  }

  /// The next datagram of this type, skipping others.
  std::optional<std::vector<std::uint8_t>> NextOf(PacketType type, std::chrono::milliseconds limit = 20s) {
    // The limit applies to each wait anew, not to the whole search. Skipped datagrams are gone
    // from the queue.
    for (auto datagram = Next(limit); datagram; datagram = Next(limit)) {
      if (!datagram->empty() && datagram->front() == static_cast<std::uint8_t>(type)) return datagram;
    }
    return std::nullopt;
  }

  /// Handshakes with the manager at `to` and waits for its answer.
  void Handshake(const EndPoint& to, std::uint8_t nonce = 1) {
    // Type 3 and four bytes, of which only the first varies. A repeated handshake is refused by
    // default, so a peer that greets the same server twice passes another nonce.
    Send({3, nonce, 2, 3, 4}, to);
    ASSERT_TRUE(NextOf(PacketType::Handshake));
  }

 private:
  void ReceiveAll() {
    // Room for the greatest length a UDP header can declare, so no datagram is cut short.
    std::vector<std::uint8_t> buffer(65'535);
    for (auto got = _socket.Receive(buffer); !got.Error; got = _socket.Receive(buffer)) {
      const std::scoped_lock lock(_mutex);
      _datagrams.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.Size));
      _arrived.notify_all();
    }
  }

  Platform::UdpSocket _socket;
  std::mutex _mutex;
  std::condition_variable _arrived;
  std::deque<std::vector<std::uint8_t>> _datagrams;
  // Declared last because the thread starts on construction and uses the members above.
  std::thread _receiving;
};

/// The prefix followed by 0, 1, 2 and so on.
inline std::vector<std::string> Numbered(std::string_view prefix, int count) {
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int number = 0; number < count; ++number) texts.push_back(std::string(prefix) + std::to_string(number));
  return texts;
}

// The type byte, the sequence with its low byte first, then the payload: sequence 0x1234 with "hi"
// becomes 1, 0x34, 0x12, 'h', 'i'.
inline std::vector<std::uint8_t> Reliable(std::uint16_t sequence, std::string_view payload) {
  std::vector<std::uint8_t> datagram(3 + payload.size());
  datagram[0] = static_cast<std::uint8_t>(PacketType::Reliable);
  datagram[1] = static_cast<std::uint8_t>(sequence);
  datagram[2] = static_cast<std::uint8_t>(sequence >> 8);
  std::ranges::copy(payload, datagram.begin() + 3);
  return datagram;
}

// Type 2 and the sequence, low byte first: 258 becomes 2, 2, 1.
inline std::vector<std::uint8_t> Ack(std::uint16_t sequence) {
  return {2, static_cast<std::uint8_t>(sequence), static_cast<std::uint8_t>(sequence >> 8)};
}

}  // namespace RavlinSocket::Testing
