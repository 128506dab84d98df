#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "transport/packets/Segmentation.h"

namespace RavlinSocket::inline Connections {

/// One connection's reliable bookkeeping, both ways. It decides and remembers; its callers send and deliver, so its
/// lock is never held while a datagram is sent or an event is raised. Safe on any thread.
class ReliableChannel {
 public:
  /// Shared, so that an acknowledgement cannot take the bytes from under a send.
  using Message = std::shared_ptr<const Datagrams>;

  struct Overdue {
    PooledVector<Message> Resend;
    /// A message had used up its retries, and has been dropped.
    bool IsExhausted = false;
  };

  enum class Arrival { InOrder, Parked, Duplicate, Overflow };

  /// Numbers the message that `build(sequence)` makes and keeps it until it is acknowledged. Throws std::logic_error
  /// when too many are pending. A refused message, also one that `build` refuses, uses no number.
  Message Enqueue(std::uint32_t maximumPending, Ticks nowTicks, const auto& build) {
    const std::scoped_lock lock(_reliableLock);
    RefuseWhenFull(maximumPending);
    Message message =
        std::allocate_shared<Datagrams>(Platform::PoolAllocator<Datagrams>(), build(_nextOutgoingSequence));
    Insert(_nextOutgoingSequence++, message, nowTicks);
    return message;
  }

  /// The same for a message of one datagram, which is built before the lock is taken and numbered under it.
  Message EnqueueSingle(std::uint32_t maximumPending, Ticks nowTicks, PacketType type, ByteView payload);

  void Acknowledge(std::uint16_t sequence);
  /// Without a lock, so that a caller waiting for room does not hold up acknowledgements.
  std::size_t PendingCount() const { return _pendingCount.load(std::memory_order_relaxed); }
  /// How far the next message would run ahead of the oldest unacknowledged one; 0 when none is pending.
  std::size_t UnacknowledgedSpan() const;

  /// The messages unacknowledged for `resendTicks`, which it counts as sent again.
  Overdue TakeOverdue(Ticks nowTicks, Ticks resendTicks, std::uint32_t maximumRetries);

  /// Files a received message, and copies it only to park it. After InOrder the caller delivers it, and then the
  /// parked payloads that it has put in `unblocked`. A `maximumParked` of 0 means no limit.
  Arrival Receive(std::uint16_t sequence, ByteView payload, std::uint32_t maximumParked,
                  PooledVector<PooledBytes>& unblocked);

  void QueueAck(std::uint16_t sequence);
  /// Takes no lock when there is nothing to take.
  PooledVector<std::uint16_t> TakePendingAcks();

  /// Gives every buffer back.
  void Release();
  /// Forgets what was received, and expects sequence 0.
  void ResetInbound();
  /// As new.
  void Reset();

 private:
  struct PendingReliable {
    Message Content;
    Ticks SentTicks = 0;
    std::uint32_t Retries = 0;
  };

  void RefuseWhenFull(std::uint32_t maximumPending) const {
    if (_pendingReliableQueue.size() >= maximumPending) throw std::logic_error("Reliable backpressure limit reached.");
  }
  void Insert(std::uint16_t sequence, const Message& message, Ticks nowTicks);
  /// Call it under the lock after every change of the queue.
  void CountPending() { _pendingCount.store(_pendingReliableQueue.size(), std::memory_order_relaxed); }

  mutable std::mutex _reliableLock;
  std::atomic<std::size_t> _pendingCount = 0;
  std::uint16_t _nextOutgoingSequence = 0;
  std::uint16_t _nextExpectedSequence = 0;
  NumberedMap<PendingReliable> _pendingReliableQueue;
  /// Holds messages that arrived ahead of their turn.
  NumberedMap<PooledBytes> _reorderBuffer;
  PooledVector<std::uint16_t> _pendingAcks;
  std::atomic<bool> _hasPendingAcks = false;
};

}  // namespace RavlinSocket::inline Connections
