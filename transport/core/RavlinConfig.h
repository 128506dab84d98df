#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "transport/core/Live.h"
#include "transport/security/Signatures.h"

// A limit of 0 means no limit, unless noted. A running manager follows changes of the Live fields; it reads the plain
// ones when it is constructed or started.
namespace RavlinSocket::inline Core::inline Configuration {

struct ConnectionConfig {
  std::uint32_t KeepAliveIntervalMilliseconds = 5000;
  /// A manager keeps the time-out that it was constructed with; only its replay memory follows a change.
  Live<std::uint32_t> TimeoutMilliseconds = 15000;
  /// Reserved.
  std::uint32_t SweepWindowMilliseconds = 1000;
};

struct ReliableConfig {
  static constexpr std::uint32_t MinimumAckBatchIntervalMilliseconds = 20;
  static constexpr std::uint32_t MaximumAckBatchIntervalMilliseconds = 1000;

  /// Unacknowledged messages of one connection. 0 refuses every reliable send.
  Live<std::uint32_t> MaximumPending = 256;
  std::uint32_t ResendMilliseconds = 250;
  std::uint32_t MaximumRetries = 10;
  bool AckBatchingEnabled = true;
  /// Clamped to the bounds above; 0 acknowledges at once.
  std::uint32_t AckBatchIntervalMilliseconds = 20;
};

struct SecurityConfig {
  static constexpr std::uint32_t DisabledMaximumPacketsPerSecond = 0;
  static constexpr std::uint32_t DisabledMaximumBytesPerSecond = 0;

  std::uint32_t MaximumPacketsPerSecond = 500;
  std::uint32_t MaximumBytesPerSecond = 2 * 1024 * 1024;
  Live<std::uint32_t> MaximumOutOfOrderReliablePackets = 64;
  Live<std::uint32_t> MaximumReassembledPacketSize = 0;
  /// What scene content chose. The transport ignores these two; its host copies them into the next two.
  std::shared_ptr<ISignatureProvider> SignatureProviderAsset;
  std::shared_ptr<ISignatureValidator> SignatureValidatorAsset;
  /// Null means DefaultSignatureProvider.
  std::shared_ptr<ISignatureProvider> SignatureProvider;
  /// Null approves every handshake.
  Live<std::shared_ptr<ISignatureValidator>> SignatureValidator;
  Live<bool> AllowUnknownPackets = false;
  Live<bool> DisableHandshakeReplayProtection = false;
};

enum class NatTraversalMode { Disabled, FullCone };

struct FullConeNatConfig {
  /// How long a connect waits for the direct handshake before it starts punching.
  Live<std::uint32_t> DirectAttemptMilliseconds = 500;
};

struct NatTraversalConfig {
  Live<NatTraversalMode> Mode = NatTraversalMode::Disabled;
  Live<std::uint32_t> ProbeCount = 3;
  /// Between punching attempts, and the least time between two answers to one address.
  Live<std::uint32_t> IntervalMilliseconds = 200;
  Live<std::uint32_t> MaximumAttempts = 10;
  FullConeNatConfig FullCone;
};

/// Applies to outgoing datagrams. Upper bounds are exclusive.
struct LatencySimulatorConfig {
  bool IsEnabled = false;
  Live<std::uint32_t> BaseLatencyMilliseconds = 0;
  Live<std::uint32_t> JitterMilliseconds = 0;
  Live<double> PacketLossChance = 0.0;
  Live<double> ReorderChance = 0.0;
  Live<std::uint32_t> OutOfOrderExtraDelayMilliseconds = 100;
};

/// What becomes of an unreliable payload that does not fit one datagram.
enum class UnreliableSegmentMode { Disabled, SegmentUnreliable, SegmentReliable };

struct RavlinConfig {
  static constexpr std::uint32_t DisabledMaximumSegments = 0;
  static constexpr std::uint32_t DisabledSegmentAssemblyTimeout = 0;
  static constexpr int DisabledSocketBufferOverride = 0;

  /// One socket for each; at least one is required.
  std::vector<EndPoint> BindEndPoints;
  /// The largest datagram accepted.
  std::uint32_t MaximumPacketSize = 1400;
  /// The largest datagram sent, header included.
  Live<std::uint32_t> MaximumTransmissionUnit = 1200;
  /// Segments of one payload, up to 255; 0 switches segmentation off.
  Live<std::uint32_t> MaximumSegments = DisabledMaximumSegments;
  /// Reserved.
  std::uint32_t MaximumConcurrentSegmentAssembliesPerConnection = 16;
  Live<std::uint32_t> MaximumConcurrentConnections = 0;
  Live<Configuration::UnreliableSegmentMode> UnreliableSegmentMode =
      Configuration::UnreliableSegmentMode::SegmentUnreliable;
  /// At most five minutes.
  std::uint32_t SegmentAssemblyTimeoutMilliseconds = 5000;
  int SocketReceiveBufferBytes = 1024 * 1024;
  int SocketSendBufferBytes = DisabledSocketBufferOverride;
  /// Whether handlers get a copy of an unreliable payload instead of a view of the receive buffer.
  bool CopyReceivedPayloads = false;
  bool EnableTelemetry = false;
  ConnectionConfig Connection;
  ReliableConfig Reliable;
  LatencySimulatorConfig LatencySimulator;
  NatTraversalConfig NatTraversal;
  SecurityConfig Security;
};

}  // namespace RavlinSocket::inline Core::inline Configuration
