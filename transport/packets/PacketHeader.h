#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "transport/Basics.h"

namespace RavlinSocket::inline Packets {

/// The first byte of every datagram. Values above NatChallenge are unassigned.
enum class PacketType : std::uint8_t {
  None,  ///< An unreliable payload.
  Reliable,
  Ack,
  Handshake,
  KeepAlive,
  Disconnect,
  Segmented,
  ReliableSegmented,
  NatProbe,
  NatChallenge,
};

/// The start of a datagram: the type, then the sequence and the segment fields where the type has them, little-endian.
struct PacketHeader {
  static constexpr std::size_t TypeSize = 1;
  static constexpr std::size_t SequenceSize = 2;
  static constexpr std::size_t SegmentSize = 4;
  static constexpr std::size_t MaxHeaderSize = TypeSize + SequenceSize + SegmentSize;

  PacketType Type = PacketType::None;
  std::uint16_t Sequence = 0;
  std::uint16_t SegmentId = 0;
  std::uint8_t SegmentIndex = 0;
  std::uint8_t SegmentCount = 0;

  static constexpr bool HasSequence(PacketType type) {
    return type == PacketType::Reliable || type == PacketType::Ack || type == PacketType::ReliableSegmented;
  }
  static constexpr bool HasSegment(PacketType type) {
    return type == PacketType::Segmented || type == PacketType::ReliableSegmented;
  }
  static constexpr std::size_t ComputeHeaderSize(PacketType type) {
    return TypeSize + (HasSequence(type) ? SequenceSize : 0) + (HasSegment(type) ? SegmentSize : 0);
  }

  /// Fields that the type does not carry come out as 0. Throws std::invalid_argument when the buffer ends too soon.
  static PacketHeader Read(ByteView buffer);

  std::size_t Size() const { return ComputeHeaderSize(Type); }

  /// Gives the bytes written. Throws std::out_of_range when they do not fit.
  std::size_t Write(std::span<std::uint8_t> buffer) const;

  /// Writes the header and the payload, and gives their length. Throws std::invalid_argument when the payload does
  /// not fit.
  std::size_t BuildPacket(std::span<std::uint8_t> destination, ByteView payload) const;

  friend bool operator==(const PacketHeader&, const PacketHeader&) = default;
};

}  // namespace RavlinSocket::inline Packets
