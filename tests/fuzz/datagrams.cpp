// Datagrams from anyone into a receive engine, as the game's transport is set up, behind the manager that judges what
// the engine reports.
//
// The script's head is one byte of settings to vary; each step is a datagram from one of four peers (the control
// byte's low two bits), after the clock has moved on by 25 ms times the rest of the control byte.

#include <cstdio>
#include <cstdlib>

#include "adapter/Ravlin.h"
#include "platform/runtime/ArrayPool.h"
#include "tests/fuzz/Script.h"
#include "tests/support/Loopback.h"
#include "transport/core/ManagerCore.h"

namespace {

using namespace RavlinSocket;

constexpr int Peers = 4;

/// Set as the game's transport sets it, unless the head asks for a variation.
std::shared_ptr<RavlinConfig> ConfigFor(std::uint8_t settings, const EndPoint& local) {
  auto config = std::make_shared<RavlinConfig>();
  config->BindEndPoints = {local};
  config->MaximumTransmissionUnit = Adapter::Ravlin::MaximumTransmissionUnit + Adapter::Ravlin::ReliableHeaderBytes;
  config->MaximumSegments = settings & 1 ? 255 : 2;
  if (settings & 2) config->NatTraversal.Mode = NatTraversalMode::FullCone;
  if (settings & 4) config->Reliable.AckBatchingEnabled = false;
  if (settings & 8) config->Security.AllowUnknownPackets = true;
  if (settings & 16) config->Security.DisableHandshakeReplayProtection = true;
  if (settings & 32) config->Security.MaximumReassembledPacketSize = 4000;
  config->CopyReceivedPayloads = (settings & 64) != 0;
  return config;
}

/// Sends go somewhere real, where nothing listens.
const std::shared_ptr<Platform::UdpSocket>& Socket() {
  static const auto socket =
      std::make_shared<Platform::UdpSocket>(EndPoint{*Platform::IpAddress::Parse(Testing::OwnLoopbackAddress()), 0});
  return socket;
}

EndPoint PeerAt(int index) { return {Socket()->LocalEndPoint().Address, static_cast<std::uint16_t>(9 + index)}; }

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "datagrams: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::ScriptReader script({data, size});
  const auto head = script.Head(1);
  const std::uint8_t settings = head.empty() ? 0 : head[0];

  const auto clock = std::make_shared<Platform::ManualClock>();
  const auto config = ConfigFor(settings, Socket()->LocalEndPoint());
  const auto core = std::make_shared<ManagerCore>(config, clock);
  const auto thrown = core->UnhandledException.Subscribe([](const std::exception_ptr& error) {
    std::fprintf(stderr, "datagrams: the engine let through: %s\n", Platform::ErrorText(error).c_str());
    std::abort();
  });
  const auto sender = std::make_shared<TransmissionEngine>(Socket(), nullptr, *config, core->Counters, *clock);
  IngressEngine engine(Socket(), *config, core->Security, core->Connections, sender, *core->Counters, *clock, *core);
  // As though we had dialled the first peer, which may answer.
  if (settings & 128)
    core->Connections.CreateNew(PeerAt(0), core->Security.ComputeSignature(PeerAt(0)), NowTicks(*clock));

  while (const auto step = script.Next()) {
    clock->Advance(std::chrono::milliseconds(25 * (step->Control >> 2)));
    engine.Receive(step->Bytes, PeerAt(step->Control % Peers));
    if (core->Connections.Count() > Peers) Fail("more connections than peers");
  }
  for (const auto& connection : core->Connections.Connections()) {
    if (connection->Reliable.PendingCount() != 0) Fail("a receive left a reliable message pending");
  }
  return 0;
}
