/*
 * Cuts a payload into numbered datagrams and joins such segments again, whatever order they arrive
 * in. The splitter writes a whole message into one pooled array; the reassembler gathers copies
 * under the segment id until it holds as many as the header's count. Both need Initialize first,
 * and OnReturn clears their limits for the next user. The reassembler's lock does not cover
 * Initialize, which must therefore finish before segments come in.
 */
#include "transport/packets/Segmentation.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace RavlinSocket::inline Packets {

Datagrams Datagrams::Single(const PacketHeader& header, ByteView payload) {
  Datagrams message{PooledBytes(header.Size() + payload.size())};
  header.BuildPacket(message.BackingArray, payload);
  // The view points into BackingArray and is valid only while that storage lives.
  message.Segments.emplace_back(message.BackingArray);
  return message;
}

void PacketSegmenter::Initialize(std::uint32_t maximumTransmissionUnit, std::uint32_t maximumSegments) {
  // The longest header takes 1 + 2 + 4 = 7 bytes, so a unit of 8 still carries one byte of
  // payload.
  if (maximumTransmissionUnit <= PacketHeader::MaxHeaderSize) throw std::out_of_range("maximumTransmissionUnit");
  if (maximumSegments < 1 || maximumSegments > 255) throw std::out_of_range("maximumSegments");
  _maximumTransmissionUnit = maximumTransmissionUnit;
  _maximumSegments = maximumSegments;
}

Datagrams PacketSplitter::Split(ByteView payload, bool isReliable, std::uint16_t sequence) {
  PacketHeader header{isReliable ? PacketType::ReliableSegmented : PacketType::Segmented, sequence};
  if (MaximumTransmissionUnit() <= header.Size()) throw std::logic_error("MTU too small for segmentation headers.");
  const std::size_t chunkSize = MaximumTransmissionUnit() - header.Size();
  // Rounds up. With a unit of 1200, a reliable chunk holds 1193 bytes, and a payload of 3000 needs
  // 3 datagrams, carrying 1193, 1193 and 614. An empty payload gives 0 datagrams.
  const std::size_t count = (payload.size() + chunkSize - 1) / chunkSize;
  if (count > MaximumSegments()) {
    throw std::logic_error(fmt::format("Payload requires {} segments but limit is {}.", count, MaximumSegments()));
  }
  // The atomic increment gives concurrent splits different ids. The first is 1, and after 65535
  // the counter wraps to 0.
  header.SegmentId = ++_segmentIdCounter;
  header.SegmentCount = static_cast<std::uint8_t>(count);

  Datagrams message{PooledBytes(payload.size() + count * header.Size())};
  message.Segments.reserve(count);
  for (auto room = message.BackingArray.Span(); !payload.empty(); ++header.SegmentIndex) {
    const auto chunk = payload.first(std::min(chunkSize, payload.size()));
    const auto length = header.BuildPacket(room, chunk);
    message.Segments.emplace_back(room.first(length));
    room = room.subspan(length);
    payload = payload.subspan(chunk.size());
  }
  return message;
}

void PacketSplitter::OnReturn() {
  _segmentIdCounter = 0;
  PacketSegmenter::OnReturn();
}

void PacketReassembler::Initialize(std::uint32_t maximumTransmissionUnit, std::uint32_t maximumSegments,
                                   std::uint32_t maximumConcurrentAssemblies) {
  PacketSegmenter::Initialize(maximumTransmissionUnit, maximumSegments);
  _maximumConcurrentAssemblies = maximumConcurrentAssemblies;
}

PacketReassembler::Result PacketReassembler::TryReassemble(const PacketHeader& header, ByteView segmentData,
                                                           Ticks nowTicks) {
  // A count of 0 is refused here too, since no index is below it.
  if (header.SegmentIndex >= header.SegmentCount || header.SegmentCount > MaximumSegments()) return {};
  const bool isReliable = header.Type == PacketType::ReliableSegmented;

  const std::scoped_lock lock(_lock);
  auto entry = _currentSegments.find(header.SegmentId);
  if (entry == _currentSegments.end()) {
    const bool isLimited = _maximumConcurrentAssemblies != UnsetMaximumConcurrentAssemblies;
    // The limit applies only to a new id; segments of payloads already begun are still taken when
    // the map is full.
    if (isLimited && _currentSegments.size() >= _maximumConcurrentAssemblies) return {.IsProtocolViolation = true};
    SegmentAssembly fresh{isReliable, nowTicks, PooledVector<PooledBytes>(header.SegmentCount)};
    entry = _currentSegments.emplace(header.SegmentId, std::move(fresh)).first;
  }

  auto& assembly = entry->second;
  // The first segment fixed the number of slots. Since the index is below the header's count,
  // equality here also keeps Add within the slots.
  if (assembly.Segments.size() != header.SegmentCount || assembly.IsReliable != isReliable) {
    _currentSegments.erase(entry);
    return {.IsProtocolViolation = true};
  }
  assembly.Add(header.SegmentIndex, segmentData);
  // Only distinct indexes are counted, so a repeated segment cannot complete a payload.
  if (assembly.ReceivedCount < header.SegmentCount) return {};
  // Join must come before the erase, which destroys the assembly that the reference names.
  Result complete{assembly.Join()};
  _currentSegments.erase(entry);
  return complete;
}

void PacketReassembler::RemoveExpiredSegments(Ticks nowTicks, Ticks timeoutTicks) {
  const std::scoped_lock lock(_lock);
  // Age runs from the first segment, and later ones do not extend it. With a time-out of 100, a
  // payload begun at 50 survives at 150 and goes at 151.
  std::erase_if(_currentSegments,
                [&](const auto& entry) { return nowTicks - entry.second.FirstReceivedTicks > timeoutTicks; });
}

void PacketReassembler::OnReturn() {
  const std::scoped_lock lock(_lock);
  _currentSegments.clear();
  _maximumConcurrentAssemblies = UnsetMaximumConcurrentAssemblies;
  PacketSegmenter::OnReturn();
}

void PacketReassembler::SegmentAssembly::Add(std::size_t index, ByteView data) {
  if (Segments[index]) return;
  Segments[index] = PooledBytes::CopyOf(data);
  ++ReceivedCount;
  TotalLength += data.size();
}

PooledBytes PacketReassembler::SegmentAssembly::Join() const {
  PooledBytes whole(TotalLength);
  auto* next = whole.begin();
  // Slots are in index order, so the order of arrival does not matter.
  for (const auto& segment : Segments) next = std::ranges::copy(segment, next).out;
  return whole;
}

}  // namespace RavlinSocket::inline Packets
