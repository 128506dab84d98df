/*
 * Holds thousands of mostly silent connections open against one RavlinManager for half a minute
 * and reports what they cost in memory and processor time. One thread plays the peers, each
 * through its own loopback socket: it shakes hands peer by peer, then sends keep-alives in turn.
 * Memory is read before the first handshake and after the hold, processor time just before and
 * after the hold.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <ctime>
#include <deque>
#include <fstream>
#include <thread>

#include "bench/Bench.h"
#include "platform/runtime/UdpSocket.h"
#include "transport/core/RavlinManager.h"
#include "transport/packets/PacketHeader.h"

namespace {

using namespace std::chrono_literals;
using namespace RavlinSocket;
using Clock = std::chrono::steady_clock;

constexpr std::size_t Peers = 4095;
constexpr auto Hold = 30s;
constexpr std::array<std::uint8_t, 5> Handshake{static_cast<std::uint8_t>(PacketType::Handshake), 1, 2, 3, 4};
constexpr std::array<std::uint8_t, 1> KeepAlive{static_cast<std::uint8_t>(PacketType::KeepAlive)};

// Each peer takes a file descriptor, and a common soft limit of 1024 would stop the run early. A
// process may raise its soft limit to the hard one without privileges.
void AllowManySockets() {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

double ResidentKib() {
  double totalPages = 0;
  double residentPages = 0;
  std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
  return residentPages * sysconf(_SC_PAGESIZE) / 1024;
}

double CpuSeconds(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return time.tv_sec + time.tv_nsec / 1e9;
}

/// This thread plays all the peers, so every other one works for the manager.
double ManagerCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

void MeasureIdle() {
  const EndPoint anyPort{Platform::IpAddress::LoopbackV4(), 0};
  AllowManySockets();
  std::deque<Platform::UdpSocket> peers;
  while (peers.size() < Peers) peers.emplace_back(anyPort);

  const auto config = std::make_shared<RavlinConfig>();
  config->BindEndPoints = {anyPort};
  std::atomic<int> dropped = 0;
  RavlinManager manager(config);
  manager.ConnectionClosed.Subscribe([&](const auto&) { ++dropped; }).Detach();
  manager.StartAsync();
  const auto server = manager.LocalEndPoints().front();

  // Read once the peers' sockets and the manager exist, so that the difference holds what the
  // connections add and not the sockets of the peers.
  const double residentBefore = ResidentKib();
  for (auto& peer : peers) {
    std::array<std::uint8_t, 16> answer;
    peer.SendTo(Handshake, server);
    peer.Receive(answer);
  }

  // Each peer sends one keep-alive an interval, and they are spread evenly over it.
  const auto gap = std::chrono::nanoseconds(config->Connection.KeepAliveIntervalMilliseconds * 1ms) / std::ssize(peers);
  const double cpuBefore = ManagerCpuSeconds();
  const auto held = Bench::Timed([&] {
    const auto began = Clock::now();
    for (long turn = 0; turn * gap < Hold; ++turn) {
      // The wake-up time is counted from the start, not from the last send, so a late turn does
      // not delay the ones after it. An interval of 1000 ms, for example, would give a gap of
      // 244,200 ns.
      std::this_thread::sleep_until(began + turn * gap);
      peers[turn % Peers].SendTo(KeepAlive, server);
    }
  });

  Bench::Report("connections", manager.Connections().Count());
  Bench::Report("dropped", dropped);
  Bench::Report("kib_per_connection", (ResidentKib() - residentBefore) / Peers);
  // A share of 1 is one core kept fully busy: 0.6 s of processor time over a hold of 30 s gives
  // 0.02.
  Bench::Report("core_share", (ManagerCpuSeconds() - cpuBefore) / held.count());
}

const Bench::Benchmark idle("idle", MeasureIdle);

}  // namespace
