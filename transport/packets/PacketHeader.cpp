/*
 * Turns a header into bytes and back one field at a time, so neither struct padding nor the
 * machine's byte order reaches the wire. Read and Write walk the same field order with a running
 * position, so a change to one must be matched in the other.
 */
#include "transport/packets/PacketHeader.h"

#include <algorithm>
#include <stdexcept>

namespace RavlinSocket::inline Packets {

PacketHeader PacketHeader::Read(ByteView buffer) {
  if (buffer.empty()) throw std::invalid_argument("Buffer too small for header.");
  std::size_t at = 0;
  const auto byte = [&] { return buffer[at++]; };
  const auto word = [&] {
    // Read in its own statement because the operands of | have no fixed order of evaluation. Bytes
    // 34 12 give 0x1234.
    const auto low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
  };

  PacketHeader header{static_cast<PacketType>(byte())};
  if (HasSequence(header.Type)) {
    if (buffer.size() < at + SequenceSize) throw std::invalid_argument("Buffer too small for sequence.");
    header.Sequence = word();
  }
  if (HasSegment(header.Type)) {
    // The position already counts the earlier fields: ReliableSegmented needs 3 + 4 = 7 bytes
    // here, Segmented 1 + 4 = 5.
    if (buffer.size() < at + SegmentSize) throw std::invalid_argument("Buffer too small for segment info.");
    header.SegmentId = word();
    header.SegmentIndex = byte();
    header.SegmentCount = byte();
  }
  return header;
}

std::size_t PacketHeader::Write(std::span<std::uint8_t> buffer) const {
  if (buffer.size() < Size()) throw std::out_of_range("Buffer too small for header.");
  std::size_t at = 0;
  const auto byte = [&](auto value) { buffer[at++] = static_cast<std::uint8_t>(value); };
  const auto word = [&](std::uint16_t value) {
    byte(value);
    byte(value >> 8);
  };

  byte(Type);
  if (HasSequence(Type)) word(Sequence);
  if (HasSegment(Type)) {
    word(SegmentId);
    byte(SegmentIndex);
    byte(SegmentCount);
  }
  return at;
}

std::size_t PacketHeader::BuildPacket(std::span<std::uint8_t> destination, ByteView payload) const {
  const auto body = destination.subspan(Write(destination));
  // The header has already been written when this throws.
  if (body.size() < payload.size()) throw std::invalid_argument("Destination is too short.");
  std::ranges::copy(payload, body.begin());
  return Size() + payload.size();
}

}  // namespace RavlinSocket::inline Packets
