#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "transport/packets/PacketHeader.h"
#include "util/IPoolResettable.h"

namespace RavlinSocket::inline Packets {

/// A map by sequence or segment id that allocates nothing in the steady state.
template <typename T>
using NumberedMap = std::map<std::uint16_t, T, std::less<>, Platform::PoolAllocator<std::pair<const std::uint16_t, T>>>;

/// The datagrams of one message, back to back in one pooled array.
struct Datagrams {
  /// A message of one datagram.
  static Datagrams Single(const PacketHeader& header, ByteView payload);

  PooledBytes BackingArray;
  PooledVector<ByteView> Segments;
};

/// The limits that splitting and reassembly share. Both are 0 until it is initialised.
class PacketSegmenter : public Brevon::Performance::IPoolResettable {
 public:
  /// Throws std::out_of_range, naming the parameter, for a unit below 8 or a count outside 1 to 255.
  void Initialize(std::uint32_t maximumTransmissionUnit, std::uint32_t maximumSegments);

  std::uint32_t MaximumTransmissionUnit() const { return _maximumTransmissionUnit; }
  std::uint32_t MaximumSegments() const { return _maximumSegments; }

  void OnRent() override {}
  void OnReturn() override { _maximumTransmissionUnit = _maximumSegments = 0; }

 protected:
  PacketSegmenter() = default;

 private:
  std::uint32_t _maximumTransmissionUnit = 0;
  std::uint32_t _maximumSegments = 0;
};

/// Cuts one connection's large payloads into datagrams. Several threads may split at once.
class PacketSplitter final : public PacketSegmenter {
 public:
  /// All datagrams but the last fill the transmission unit. Throws std::logic_error when it would take too many.
  Datagrams Split(ByteView payload, bool isReliable, std::uint16_t sequence);

  void OnReturn() override;

 private:
  std::atomic<std::uint16_t> _segmentIdCounter = 0;
};

/// Puts one connection's segments together again. Safe on any thread.
class PacketReassembler final : public PacketSegmenter {
 public:
  static constexpr std::uint32_t UnsetMaximumConcurrentAssemblies = 0;

  struct Result {
    /// Holds storage when the segment completed its payload.
    PooledBytes Assembled;
    /// The segment contradicts earlier ones of its id, which are dropped, or would open one assembly too many.
    bool IsProtocolViolation = false;
  };

  void Initialize(std::uint32_t maximumTransmissionUnit, std::uint32_t maximumSegments,
                  std::uint32_t maximumConcurrentAssemblies = UnsetMaximumConcurrentAssemblies);

  /// Copies what it keeps. Duplicates, and segments with an impossible index or count, change nothing.
  Result TryReassemble(const PacketHeader& header, ByteView segmentData, Ticks nowTicks);

  /// Drops the payloads whose first segment is older than the time-out.
  void RemoveExpiredSegments(Ticks nowTicks, Ticks timeoutTicks);

  void OnReturn() override;

 private:
  struct SegmentAssembly {
    void Add(std::size_t index, ByteView data);
    PooledBytes Join() const;

    bool IsReliable = false;
    Ticks FirstReceivedTicks = 0;
    /// One slot for each index; an empty slot has no storage.
    PooledVector<PooledBytes> Segments;
    std::size_t ReceivedCount = 0;
    std::size_t TotalLength = 0;
  };

  std::uint32_t _maximumConcurrentAssemblies = UnsetMaximumConcurrentAssemblies;
  std::mutex _lock;
  NumberedMap<SegmentAssembly> _currentSegments;
};

}  // namespace RavlinSocket::inline Packets
