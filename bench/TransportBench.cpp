/*
 * Compares RavlinManager's reliable messages with two yardsticks over loopback: bare UDP sockets
 * and ENet. Each link class owns both ends of its connection. RoundTrip gives the median seconds
 * of one round's trips, while Stream, where a link has it, sends one round of messages with a
 * bounded number outstanding and leaves the timing to its caller. The measuring functions then
 * take medians over the rounds and report figures and ratios.
 */
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Bench.h"
#include "platform/runtime/UdpSocket.h"
#include "transport/core/RavlinManager.h"

namespace {

using namespace std::chrono_literals;
using namespace RavlinSocket;
using Clock = std::chrono::steady_clock;

constexpr int Rounds = 7;
constexpr std::size_t TripsPerRound = 4000;
constexpr int MessagesPerRound = 50'000;
constexpr int InFlight = 256;
constexpr std::array<std::uint8_t, 64> Payload{};

EndPoint AnyLoopbackPort() { return {Platform::IpAddress::LoopbackV4(), 0}; }

// Sorts its own copy, so the caller's order is kept. The list must not be empty. An odd count
// gives the middle value, index 3 of 7, and an even one the upper of the two middle values, index
// 2000 of 4000.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

/// Naps rather than spins: like a yardstick blocked in its socket, a waiting sender leaves its core to the threads that
/// it waits for, of which a busy machine may have too few.
void WaitUntil(const auto& condition) {
  // The deadline turns a peer that falls silent into a failed benchmark instead of an endless
  // wait.
  const auto deadline = Clock::now() + 30s;
  while (!condition()) {
    if (Clock::now() > deadline) throw std::runtime_error("The peer stopped answering.");
    std::this_thread::sleep_for(1us);
  }
}

/// The median time of one trip, in seconds.
double TimeTrips(const auto& trip) {
  std::vector<double> times(TripsPerRound);
  for (auto& time : times) time = Bench::Timed(trip).count();
  return Median(times);
}

/// The first yardstick: blocking sockets, and a thread that answers each datagram with its first few bytes.
class BareLink {
 public:
  explicit BareLink(std::size_t answerBytes) : _answering([=, this] { Answer(answerBytes); }) {}
  // Answer sits in a blocking Receive and takes no stop token, so the jthread's own stop request
  // would not wake it. Ending the receiving makes Receive report an error, the loop ends, and the
  // join that follows can finish.
  ~BareLink() { _server.StopReceiving(); }

  double RoundTrip() {
    return TimeTrips([&] {
      _client.SendTo(Payload, _server.LocalEndPoint());
      _client.Receive(_buffer);
    });
  }

  void Stream() {
    // A sliding window: steps 0 to 255 only send, steps 256 to 49,999 take one answer and send one
    // message, and steps 50,000 to 50,255 only receive. Sends and receives thus both come to
    // 50,000, with at most 256 messages unanswered.
    for (int step = 0; step < MessagesPerRound + InFlight; ++step) {
      if (step >= InFlight) _client.Receive(_buffer);
      if (step < MessagesPerRound) _client.SendTo(Payload, _server.LocalEndPoint());
    }
  }

 private:
  // The answer is cut from the receive buffer, so answerBytes may not exceed the payload's 64
  // bytes.
  void Answer(std::size_t answerBytes) {
    std::array<std::uint8_t, Payload.size()> buffer;
    for (auto got = _server.Receive(buffer); !got.Error; got = _server.Receive(buffer)) {
      _server.SendTo(std::span(buffer).first(answerBytes), got.From);
    }
  }

  // Stream waits for an answer to each datagram, so none may be dropped for want of room. The full
  // window is 256 times 64 bytes, or 16 KiB of payload, and the 1 MiB asked for leaves plenty for
  // the system's own bookkeeping.
  Platform::UdpSocket _client{AnyLoopbackPort(), {.ReceiveBufferBytes = 1 << 20}};
  Platform::UdpSocket _server{AnyLoopbackPort(), {.ReceiveBufferBytes = 1 << 20}};
  std::array<std::uint8_t, Payload.size()> _buffer;
  // Declared last, so the sockets exist before the thread starts and outlive it: members are
  // destroyed in reverse order, and a jthread joins when destroyed.
  std::jthread _answering;
};

/// The second yardstick: a reliable echo over ENet, used directly.
class StockLink {
 public:
  StockLink() {
    ENetAddress address{.host = ENET_HOST_TO_NET_32(0x7F000001), .port = 0};
    _server.reset(enet_host_create(&address, 1, 1, 0, 0));
    _client.reset(enet_host_create(nullptr, 1, 1, 0, 0));
    if (!_server || !_client) throw std::runtime_error("ENet could not open its sockets.");
    _peer = enet_host_connect(_client.get(), &_server->address, 1, 0);
    // An ENet host makes progress only while it is serviced, so the server's thread has to run
    // before the client waits for its connection. From here on the server belongs to that thread
    // and the client to the caller, as a host may not be used from two threads at once.
    _echoing = std::jthread([this](const std::stop_token& stop) { Echo(stop); });
    Await(ENET_EVENT_TYPE_CONNECT);
  }

  double RoundTrip() {
    return TimeTrips([&] {
      Send(_peer);
      Await(ENET_EVENT_TYPE_RECEIVE);
    });
  }

 private:
  using Host = std::unique_ptr<ENetHost, decltype([](ENetHost* host) { enet_host_destroy(host); })>;

  // The packet is only queued here. It leaves with the next enet_host_service on the same host,
  // which is the one in Await for the client and the next turn of Echo's loop for the server.
  static void Send(ENetPeer* peer) {
    enet_peer_send(peer, 0, enet_packet_create(Payload.data(), Payload.size(), ENET_PACKET_FLAG_RELIABLE));
  }

  void Await(ENetEventType type) {
    ENetEvent event;
    if (enet_host_service(_client.get(), &event, 5000) <= 0 || event.type != type) {
      throw std::runtime_error("ENet stopped answering.");
    }
    // A connect event carries a null packet, which ENet's destroy function ignores.
    enet_packet_destroy(event.packet);
  }

  void Echo(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      ENetEvent event;
      // The wait of 50 ms limits how long a stop request can go unnoticed when no message comes.
      if (enet_host_service(_server.get(), &event, 50) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      enet_packet_destroy(event.packet);
      Send(event.peer);
    }
  }

  Host _server;
  Host _client;
  ENetPeer* _peer = nullptr;
  // Declared after the hosts, so it is stopped and joined before they are destroyed.
  std::jthread _echoing;
};

/// Two connected managers without rate limits.
class RavlinLink {
 public:
  explicit RavlinLink(const ReliableConfig& reliable) : _server(Settings(reliable)), _client(Settings(reliable)) {
    _server.StartAsync();
    _client.StartAsync();
    // The server must have started first: it binds to port 0, and its real port is needed here.
    _connection = _client.ConnectAsync(_server.LocalEndPoints().front()).Get();
    WaitUntil([&] { return _connection->State() == ConnectionState::Connected; });
  }

  /// As with the yardsticks, the thread that receives an echo sends the next message.
  double RoundTrip() {
    std::vector<double> times;
    const Platform::Promise<> finished;
    auto sentAt = Clock::now();
    const auto echo = _server.PacketReceived.Subscribe(
        [this](const auto& args) { _server.SendAsync(args.Connection, args.Payload, true); });
    const auto next = _client.PacketReceived.Subscribe([&, finished](const auto&) {
      const auto now = Clock::now();
      // One clock reading ends this trip and begins the next: exchange stores it as the new start
      // and hands back the old one.
      times.push_back(Platform::ToSeconds(now - std::exchange(sentAt, now)));
      // After the last trip nothing more is sent, so no further echo adds to the times while the
      // waiting thread sorts them.
      if (times.size() == TripsPerRound) return finished.Settle();
      _client.SendAsync(_connection, Payload, true);
    });
    _client.SendAsync(_connection, Payload, true);
    if (finished.GetFuture().WaitFor(30s)) return Median(times);
    // Disposing comes before the throw, because unwinding destroys the locals that the handler
    // holds by reference.
    _client.Dispose();
    throw std::runtime_error("The echo stopped.");
  }

  void Stream() {
    for (int sent = 0; sent < MessagesPerRound; ++sent) {
      // The same window as BareLink's. The wait after the loop makes the measured time run until
      // the last message is acknowledged, just as BareLink runs until its last answer.
      WaitUntil([&] { return _connection->Reliable.PendingCount() < InFlight; });
      _client.SendAsync(_connection, Payload, true).Get();
    }
    WaitUntil([&] { return _connection->Reliable.PendingCount() == 0; });
  }

 private:
  static std::shared_ptr<RavlinConfig> Settings(const ReliableConfig& reliable) {
    auto config = std::make_shared<RavlinConfig>();
    config->BindEndPoints = {AnyLoopbackPort()};
    config->Reliable = reliable;
    config->Security.MaximumPacketsPerSecond = SecurityConfig::DisabledMaximumPacketsPerSecond;
    config->Security.MaximumBytesPerSecond = SecurityConfig::DisabledMaximumBytesPerSecond;
    return config;
  }

  RavlinManager _server;
  RavlinManager _client;
  ConnectionPtr _connection;
};

// Rounds alternate between the contenders, so that a change in the machine's load falls on all of them.
void MeasureRoundTrips() {
  BareLink bare(Payload.size());
  StockLink stock;
  // Acknowledgements are batched, as by default, and more trips fit between two batches than may be pending by default.
  RavlinLink ravlin({.MaximumPending = 4 * TripsPerRound});
  std::vector<double> bareTimes, stockTimes, ravlinTimes;
  for (int round = 0; round < Rounds; ++round) {
    bareTimes.push_back(bare.RoundTrip());
    stockTimes.push_back(stock.RoundTrip());
    ravlinTimes.push_back(ravlin.RoundTrip());
  }
  Bench::Report("round_trip_us", Median(ravlinTimes) * 1e6);
  Bench::Report("udp_round_trip_us", Median(bareTimes) * 1e6);
  Bench::Report("stock_round_trip_us", Median(stockTimes) * 1e6);
  // Below 1 the manager is faster than the yardstick; 2 means that its trips take twice as long.
  Bench::Report("round_trip_vs_udp", Median(ravlinTimes) / Median(bareTimes));
  Bench::Report("round_trip_vs_stock", Median(ravlinTimes) / Median(stockTimes));
}

void MeasureStreams() {
  // Short answers suffice here, since the stream they are compared with waits for acknowledgements
  // and not for echoes of the payload.
  BareLink bare(3);
  RavlinLink ravlin({.AckBatchingEnabled = false});
  std::vector<double> bareRates, ravlinRates, allocations;
  for (int round = 0; round < Rounds; ++round) {
    bareRates.push_back(MessagesPerRound / Bench::Timed([&] { bare.Stream(); }).count());
    const auto before = Bench::Allocations();
    const auto time = Bench::Timed([&] { ravlin.Stream(); });
    // The counter covers all threads, so this includes the work of both managers, sender and
    // receiver.
    allocations.push_back(static_cast<double>(Bench::Allocations() - before) / MessagesPerRound);
    ravlinRates.push_back(MessagesPerRound / time.count());
  }
  Bench::Report("stream_per_second", Median(ravlinRates));
  Bench::Report("udp_stream_per_second", Median(bareRates));
  Bench::Report("stream_vs_udp", Median(ravlinRates) / Median(bareRates));
  Bench::Report("allocations_per_message", Median(allocations));
}

const Bench::Benchmark transport("transport", [] {
  enet_initialize();
  MeasureRoundTrips();
  MeasureStreams();
});

}  // namespace
