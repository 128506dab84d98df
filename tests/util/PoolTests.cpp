/*
 * Tests the object pools, which keep up to 100 objects per thread and pass the overflow to a
 * shared store of 200. A rented handle gives its object back when it is destroyed, so many tests
 * rent and return within one statement. The expected numbers follow from both stores handing out
 * the newest object first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "util/CollectionPools.h"
#include "util/Pool.h"

namespace Brevon::Performance {
namespace {

/// Each test names a `Test` of its own, and so gets pools that nothing else has touched.
template <typename Test>
struct Counted {
  Counted() { ++Alive; }
  ~Counted() { --Alive; }
  // Atomic, because several threads create and destroy these objects.
  static inline std::atomic<int> Alive = 0;
  int Number = 0;
};

template <typename T>
void ReturnNumbered(int first, int count) {
  for (int number = first; number < first + count; ++number) {
    // Makes new objects instead of renting them, so that every return adds one more to the pool.
    auto value = std::make_unique<T>();
    value->Number = number;
    ObjectPool<T>::Return(std::move(value));
  }
}

struct Recorder : IPoolResettable {
  void OnRent() override { Calls += "rent "; }
  void OnReturn() override {
    // Noted before the throw, so a failed reset still counts as a call.
    Calls += "return ";
    if (Fails) throw std::runtime_error("cannot reset");
  }
  std::string Calls;
  bool Fails = false;
};

TEST(Pool, ObjectsKeepTheirStateAndListsOnlyTheirStorage) {
  // The temporary handle returns the vector at the end of the statement. The plain pool keeps its
  // three elements, whereas the list pool clears them and keeps the capacity.
  ObjectPool<std::vector<int>>::Rent()->assign(3, 7);
  ListPool<int>::Rent()->assign(500, 7);

  EXPECT_EQ(ObjectPool<std::vector<int>>::Rent()->size(), 3);
  auto list = ListPool<int>::Rent();
  EXPECT_TRUE(list->empty());
  EXPECT_GE(list->capacity(), 500);

  ListPool<int>::ReturnAndNullifyReference(list);
  EXPECT_EQ(list, nullptr);
  // The reference is null by now, and returning it again must do nothing.
  ListPool<int>::ReturnAndNullifyReference(list);
  EXPECT_GE(ListPool<int>::Rent()->capacity(), 500);
}

TEST(Pool, RingBuffersAndFastQueuesComeBackEmptyWithTheStorageTheyHadGrownTo) {
  using Element = std::shared_ptr<int>;
  const auto element = std::make_shared<int>();
  auto ring = RingBufferPool<Element>::Rent();
  auto queue = VanticQueuePool<Element>::Rent();
  EXPECT_EQ(ring->Capacity(), 60);
  EXPECT_EQ(queue->Capacity(), 4);

  ring->Initialize(100);
  ring->Add(element);
  for (int i = 0; i < 5; ++i) queue->Enqueue(element);
  // Resetting the handle sends the buffer back to its pool. The use count of 1 below proves that
  // both containers let go of their elements while keeping their storage.
  ring.reset();
  queue.reset();
  EXPECT_EQ(element.use_count(), 1);

  ring = RingBufferPool<Element>::Rent();
  queue = VanticQueuePool<Element>::Rent();
  EXPECT_EQ(ring->Count() + queue->Count(), 0);
  EXPECT_EQ(ring->Capacity(), 100);
  EXPECT_EQ(queue->Capacity(), 8);
}

TEST(Pool, OverflowGoesToOtherThreadsAndThenIsDropped) {
  using Item = Counted<struct Overflow>;
  const auto rentElsewhere = [] {
    int number = -1;
    // `release` bypasses the handle's return, so the object is destroyed here and does not go back
    // to a pool.
    std::thread([&] { number = std::unique_ptr<Item>(ObjectPool<Item>::Rent().release())->Number; }).join();
    return number;
  };
  ReturnNumbered<Item>(1, 100);
  EXPECT_EQ(rentElsewhere(), 0);
  // This thread already holds 1 to 100, so 101 to 300 fill the shared store and the last 50 are
  // destroyed. Another thread then gets 300, the newest shared one, and this thread gets 100.
  ReturnNumbered<Item>(101, 250);
  EXPECT_EQ(Item::Alive, 300);
  EXPECT_EQ(rentElsewhere(), 300);
  EXPECT_EQ(ObjectPool<Item>::Rent()->Number, 100);
}

TEST(Pool, AThreadThatEndsLeavesItsNewestObjectsToTheOthers) {
  using Item = Counted<struct Ending>;
  std::thread(ReturnNumbered<Item>, 1000, 180).join();
  // The first thread leaves 180 objects in the shared store, so there is room for 20 of these 50.
  // They go in from the newest, 50 down to 31, which puts 31 on top for the next rent.
  std::thread(ReturnNumbered<Item>, 1, 50).join();
  EXPECT_EQ(Item::Alive, 200);
  EXPECT_EQ(ObjectPool<Item>::Rent()->Number, 31);
}

TEST(Pool, NoObjectIsHandedToTwoThreadsAtOnce) {
  using Item = Counted<struct Contended>;
  std::vector<std::jthread> threads;
  for (int id = 1; id <= 4; ++id) {
    threads.emplace_back([id] {
      for (int round = 0; round < 50; ++round) {
        // Holding 160 exceeds the 100 that a thread keeps to itself, so the threads have to
        // exchange objects through the shared store. An object held twice would show the other
        // thread's id.
        std::vector<std::shared_ptr<Item>> held;
        while (held.size() < 160) held.emplace_back(ObjectPool<Item>::RentShared())->Number = id;
        for (const auto& item : held) ASSERT_EQ(item->Number, id);
      }
    });
  }
}

TEST(ResettableObjectPool, TellsObjectsOfTheirPassageButThePlainPoolDoesNot) {
  ResettableObjectPool<Recorder>::Rent();
  // Both pools draw on the same store, so this is the same object, and the plain pool adds no
  // calls to it.
  EXPECT_EQ(ObjectPool<Recorder>::Rent()->Calls, "rent return ");

  auto again = ResettableObjectPool<Recorder>::Rent();
  EXPECT_EQ(again->Calls, "rent return rent ");
  again->Fails = true;
  EXPECT_THROW(ResettableObjectPool<Recorder>::Return(std::move(again)), std::runtime_error);
  // The failed object above was not pooled, so this one is new. Its reset throws while the handle
  // is being destroyed; the exception must not escape, and the object is dropped, which is why the
  // next one has no calls.
  ResettableObjectPool<Recorder>::Rent()->Fails = true;
  EXPECT_EQ(ObjectPool<Recorder>::Rent()->Calls, "");
}

}  // namespace
}  // namespace Brevon::Performance
