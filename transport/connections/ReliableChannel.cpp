/*
 * Numbers outgoing messages and holds them until they are acknowledged or run out of retries, and
 * puts incoming ones back in order. Enqueue and EnqueueSingle fill the pending queue, which
 * Acknowledge and TakeOverdue empty; Receive parks what comes early, and acknowledgements collect
 * until TakePendingAcks. One lock guards the queues and counters. Sequences have 16 bits and wrap
 * from 65535 to 0, so distances are taken modulo 65536.
 */
#include "transport/connections/ReliableChannel.h"

#include <algorithm>

namespace RavlinSocket::inline Connections {

ReliableChannel::Message ReliableChannel::EnqueueSingle(std::uint32_t maximumPending, Ticks nowTicks, PacketType type,
                                                        ByteView payload) {
  auto message = std::allocate_shared<Datagrams>(Platform::PoolAllocator<Datagrams>(),
                                                 Datagrams::Single(PacketHeader{type}, payload));
  const std::scoped_lock lock(_reliableLock);
  RefuseWhenFull(maximumPending);
  const auto sequence = _nextOutgoingSequence++;
  // Puts the number into the finished datagram. This must precede the unlock, after which a resend
  // may read the bytes.
  PacketHeader{type, sequence}.Write(message->BackingArray);
  Insert(sequence, message, nowTicks);
  return message;
}

void ReliableChannel::Insert(std::uint16_t sequence, const Message& message, Ticks nowTicks) {
  _pendingReliableQueue.insert_or_assign(sequence, PendingReliable{message, nowTicks});
  CountPending();
}

void ReliableChannel::Acknowledge(std::uint16_t sequence) {
  decltype(_pendingReliableQueue)::node_type acknowledged;
  {
    const std::scoped_lock lock(_reliableLock);
    // A number that is not pending yields an empty node, so a repeated acknowledgement changes
    // nothing.
    acknowledged = _pendingReliableQueue.extract(sequence);
    CountPending();
  }
  // The buffers go back to the pool after the lock is released.
}

std::size_t ReliableChannel::UnacknowledgedSpan() const {
  const std::scoped_lock lock(_reliableLock);
  std::uint16_t span = 0;
  for (const auto& [sequence, pending] : _pendingReliableQueue) {
    // The cast keeps the distance right across the wrap: with 3 next and 65534 pending it is 5.
    span = std::max(span, static_cast<std::uint16_t>(_nextOutgoingSequence - sequence));
  }
  return span;
}

ReliableChannel::Overdue ReliableChannel::TakeOverdue(Ticks nowTicks, Ticks resendTicks, std::uint32_t maximumRetries) {
  Overdue overdue;
  const std::scoped_lock lock(_reliableLock);
  // Oldest first, also across the wrap, so that a burst of resends does not fill the peer's reorder buffer.
  auto entry = _pendingReliableQueue.lower_bound(_nextOutgoingSequence);
  // The walk is circular, so a counter ends it. With 2 next and 65534, 65535, 0 and 1 pending, it
  // starts at 65534.
  for (auto left = _pendingReliableQueue.size(); left > 0; --left, ++entry) {
    if (entry == _pendingReliableQueue.end()) entry = _pendingReliableQueue.begin();
    auto& pending = entry->second;
    if (nowTicks - pending.SentTicks < resendTicks) continue;
    // With a maximum of 3, a message is resent three times and dropped when it falls due again.
    // Erasing invalidates `entry`, so the pass ends here, but messages already collected are still
    // returned.
    if (pending.Retries >= maximumRetries) {
      _pendingReliableQueue.erase(entry);
      CountPending();
      overdue.IsExhausted = true;
      break;
    }
    pending.SentTicks = nowTicks;
    ++pending.Retries;
    overdue.Resend.push_back(pending.Content);
  }
  return overdue;
}

ReliableChannel::Arrival ReliableChannel::Receive(std::uint16_t sequence, ByteView payload, std::uint32_t maximumParked,
                                                  PooledVector<PooledBytes>& unblocked) {
  const std::scoped_lock lock(_reliableLock);
  // Signed, to tell early from old: with 65534 expected, 2 is 4 ahead; with 5 expected, 3 gives
  // -2.
  const auto ahead = static_cast<std::int16_t>(sequence - _nextExpectedSequence);
  if (ahead == 0) {
    // With 5 expected and 6 and 7 parked, the arrival of 5 releases both and leaves 8 expected.
    while (auto parked = _reorderBuffer.extract(++_nextExpectedSequence))
      unblocked.push_back(std::move(parked.mapped()));
    return Arrival::InOrder;
  }
  if (ahead < 0 || _reorderBuffer.contains(sequence)) return Arrival::Duplicate;
  // Comes after the in-order case, so a full buffer cannot block the message that empties it.
  if (maximumParked != 0 && _reorderBuffer.size() >= maximumParked) return Arrival::Overflow;
  _reorderBuffer.emplace(sequence, PooledBytes::CopyOf(payload));
  return Arrival::Parked;
}

void ReliableChannel::QueueAck(std::uint16_t sequence) {
  const std::scoped_lock lock(_reliableLock);
  _pendingAcks.push_back(sequence);
  _hasPendingAcks.store(true, std::memory_order_relaxed);
}

PooledVector<std::uint16_t> ReliableChannel::TakePendingAcks() {
  // One that is being queued now waits for the next turn.
  if (!_hasPendingAcks.load(std::memory_order_relaxed)) return {};
  const std::scoped_lock lock(_reliableLock);
  _hasPendingAcks.store(false, std::memory_order_relaxed);
  return std::exchange(_pendingAcks, {});
}

void ReliableChannel::Release() {
  const std::scoped_lock lock(_reliableLock);
  // Both sequence counters stay as they are; only the resets return them to 0.
  _pendingReliableQueue.clear();
  CountPending();
  _reorderBuffer.clear();
  _pendingAcks.clear();
}

void ReliableChannel::ResetInbound() {
  const std::scoped_lock lock(_reliableLock);
  _reorderBuffer.clear();
  _pendingAcks.clear();
  _nextExpectedSequence = 0;
}

void ReliableChannel::Reset() {
  ResetInbound();
  // Locked only now, because ResetInbound takes the same non-recursive mutex.
  const std::scoped_lock lock(_reliableLock);
  _pendingReliableQueue.clear();
  CountPending();
  _nextOutgoingSequence = 0;
}

}  // namespace RavlinSocket::inline Connections
