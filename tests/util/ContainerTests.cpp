/*
 * Drives the ring buffer and the queue through their public calls and compares the outcome with
 * standard containers or fixed results. Every test gets a fresh recording logger from the fixture,
 * so taking the log at the end shows which calls complained and that the rest kept silent. The
 * ring tests cover random use, misuse, walks and reuse after a return; the queue tests cover
 * growth, release of elements and access outside the contents.
 */
#include <deque>
#include <random>
#include <vector>

#include "tests/util/LogFixture.h"
#include "util/RingBuffer.h"
#include "util/VanticQueue.h"

namespace Brevon::Types {
namespace {

using Ring = LogFixture;
using FastQueue = LogFixture;

// Copies by way of the ring's own enumerator, so each comparison with a model tests the walk as
// well as the stored values.
std::deque<int> Contents(RingBuffer<int>& ring) {
  std::deque<int> contents;
  for (const int element : ring) contents.push_back(element);
  return contents;
}

TEST_F(Ring, FollowsAPlainModelThroughRandomUse) {
  // The fixed seed repeats the same operations on each run, so a failure can be reproduced.
  std::mt19937 random(1);
  for (const int capacity : {1, 3, 8}) {
    RingBuffer<int> ring(capacity);
    std::deque<int> model;
    for (int value = 1; value < 3000; ++value) {
      const int size = std::ssize(model);
      // An empty model gives position 0 instead of a division by zero, and the switch below then
      // forces an add, the one operation that needs no element.
      const int position = random() % std::max(size, 1);
      switch (size == 0 ? 0 : random() % 9) {
        case 1:
          // The model is read before its own insert because `Insert` returns the element that
          // stood at the position. In a full ring the newest element falls off: {1, 2, 3} with 9
          // inserted at 1 returns 2 and leaves {1, 9, 2}.
          ASSERT_EQ(ring.Insert(position, value), model[position]);
          model.insert(model.begin() + position, value);
          if (size == capacity) model.pop_back();
          break;
        case 2:
          ASSERT_EQ(ring.Dequeue(), model.front());
          model.pop_front();
          break;
        case 3:
          // Removes 0 to size - 1 elements from the front, so a removal of nothing is covered too;
          // the next case removes 1 to size from the back and can empty the ring.
          ring.RemoveRange(true, position);
          model.erase(model.begin(), model.begin() + position);
          break;
        case 4:
          ring.RemoveRange(false, position + 1);
          model.resize(size - position - 1);
          break;
        case 5: ring[position] = model[position] = value; break;
        default:
          model.push_back(value);
          // `size` dates from before the push. A full ring of {1, 2, 3} that gets 4 returns the
          // overwritten 1 and leaves {2, 3, 4}, which the model copies by dropping its front.
          if (const int overwritten = ring.Add(value); size == capacity) {
            ASSERT_EQ(overwritten, model.front());
            model.pop_front();
          }
      }
      ASSERT_EQ(Contents(ring), model);
    }
  }
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(Ring, MisuseIsLoggedAndChangesNothing) {
  RingBuffer<int> ring(3);
  // Taking from an empty ring gives the default value silently: the expected log has no line for
  // it.
  EXPECT_EQ(ring.Dequeue(), 0);
  ring.Insert(0, 5);
  // A write through a bad index still gets a reference, but the 9 reaches neither the contents nor
  // the next bad read, which gives 0.
  ring[1] = 9;
  EXPECT_EQ(ring[-1], 0);
  // An index equal to the count is refused, so `Insert` cannot append to a ring that has elements,
  // though position 0 of an empty one works.
  EXPECT_EQ(ring.Insert(1, 9), 0);
  ring.RemoveRange(true, -1);
  ring.Initialize(0);

  EXPECT_EQ(Contents(ring), std::deque{5});
  EXPECT_EQ(TakeLog(),
            (Lines{
                "E [RingBuffer::GetRealIndex]: Index [1] is out of range. Collection Count [1] Capacity [3].",
                "E [RingBuffer::GetRealIndex]: Index [-1] is out of range. Collection Count [1] Capacity [3].",
                "E [RingBuffer::GetRealIndex]: Index [1] is out of range. Collection Count [1] Capacity [3].",
                "E [RingBuffer::RemoveRange]: Negative values cannot be removed.",
                "E [RingBuffer::Initialize]: Collection length must be larger than 0.",
            }));
}

TEST_F(Ring, AChangeOfSizeEndsAWalk) {
  RingBuffer<int> ring;
  for (const int value : {1, 2, 3}) ring.Add(value);
  // The body runs once: it dequeues 1, and the next step notices the change, logs it and ends the
  // loop with two elements left.
  for (const int element : ring) EXPECT_EQ(ring.Dequeue(), element);
  EXPECT_EQ(ring.Count(), 2);
  EXPECT_EQ(TakeLog(), Lines{"E [RingBuffer::MoveNext]: Collection was modified during enumeration."});
}

TEST_F(Ring, AWalkShowsTheDefaultValueOutsideItsSteps) {
  RingBuffer<int> ring(3);
  auto empty = ring.GetEnumerator();
  EXPECT_FALSE(empty.MoveNext());
  EXPECT_EQ(empty.Current(), 0);

  for (const int value : {1, 2, 3, 4}) ring.Add(value);
  auto walk = ring.GetEnumerator();
  EXPECT_EQ(walk.Current(), 0);
  std::vector<int> seen;
  while (walk.MoveNext()) seen.push_back(walk.Current());
  EXPECT_EQ(seen, (std::vector{2, 3, 4}));
  EXPECT_EQ(walk.Current(), 0);

  walk = ring.GetEnumerator();
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_EQ(walk.Current(), 2);
  walk.Reset();
  // After a reset the walk stands before its first element, so this write must land outside the
  // ring and be gone at the next read.
  walk.Current() = 9;
  EXPECT_EQ(walk.Current(), 0);
  EXPECT_EQ(Contents(ring), (std::deque{2, 3, 4}));
  EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(Ring, AReturnedBufferLetsGoOfEverythingAndRevivesAtTheDefaultCapacity) {
  const auto element = std::make_shared<int>();
  ResettableRingBuffer<std::shared_ptr<int>> ring(3);
  ring.Add(element);
  ring.OnReturn();
  // A returned buffer has no storage left, and removing from it must neither fail nor log.
  ring.RemoveRange(false, 1);
  EXPECT_EQ(element.use_count(), 1);
  EXPECT_TRUE(ring.Collection().empty());

  // The first add sets up storage again, with the default capacity of 60 and not the earlier 3.
  ring.Add(element);
  EXPECT_EQ(ring.Capacity(), 60);
  EXPECT_EQ(TakeLog(), Lines{"I [ResettableRingBuffer::Initialize]: Instance has been initialized with a default "
                             "capacity of [60]."});
}

TEST_F(FastQueue, KeepsItsOrderWhenItGrowsFromAnyOffset) {
  for (int offset = 0; offset <= 4; ++offset) {
    VanticQueue<std::unique_ptr<int>> queue;
    // Passing nulls through first is meant to shift where the contents start. The nine values then
    // force growth from 4 to 8 to 16, and `unique_ptr` elements prove that growing moves them and
    // never copies.
    for (int i = 0; i < offset; ++i) queue.Enqueue(nullptr);
    for (int i = 0; i < offset; ++i) queue.Dequeue();
    for (int value = 0; value < 9; ++value) {
      queue.Enqueue(std::make_unique<int>(value));
      ASSERT_EQ(*queue[value], value);
    }
    EXPECT_EQ(queue.Capacity(), 16);
    for (int value = 0; value < 9; ++value) EXPECT_EQ(*queue.Dequeue(), value);
  }
}

TEST_F(FastQueue, AVacatedSlotHoldsOnOnlyWhenAskedTo) {
  const auto element = std::make_shared<int>();
  VanticQueue<std::shared_ptr<int>> queue;
  queue.Enqueue(element);
  queue.Enqueue(element);
  queue.Dequeue();
  // With false the vacated slot keeps its reference. The count goes from 3 to 2 at the plain
  // dequeue, stays at 2 here, and drops to 1 when `Clear` empties the leftover slot.
  queue.Dequeue(false);
  EXPECT_EQ(element.use_count(), 2);
  queue.Clear();
  EXPECT_EQ(element.use_count(), 1);
}

TEST_F(FastQueue, OnlyPeekAndTheIndexerFailOutsideTheContents) {
  VanticQueue<int> queue;
  int result = 1;
  // The second call runs because the first gives false. Starting `result` at 1 makes it visible
  // that a failed try writes the default value.
  EXPECT_FALSE(queue.TryPeek(result) || queue.TryDequeue(result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Thrown([&] { queue.Peek(); }), "Queue of type int is empty.");

  queue.Enqueue(7);
  EXPECT_EQ(queue.Peek(), 7);
  EXPECT_EQ(queue.GetIndexOrDefault(-1), 0);
  EXPECT_THROW(queue[1], std::out_of_range);
  EXPECT_EQ(TakeLog(),
            Lines{"E [VanticQueue::GetRealIndex]: Index 1 is out of range. Collection count is 1, Capacity is 4"});
}

}  // namespace
}  // namespace Brevon::Types
