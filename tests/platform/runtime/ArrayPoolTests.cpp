#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "platform/runtime/ArrayPool.h"

namespace Platform {
namespace {

TEST(ArrayPool, EverySizeIsUsableToItsEnd) {
  for (const std::size_t size : {0, 1, 16, 17, 1200, 65535, 1 << 20, (1 << 20) + 1}) {
    const std::vector<std::uint8_t> bytes(size, 0xA5);
    const auto copy = PooledBytes::CopyOf(bytes);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(std::ranges::equal(copy, bytes)) << size;
  }
}

TEST(ArrayPool, TheLastOwnerDestroysTheElementsAndGivesTheStorageBack) {
  const auto element = std::make_shared<int>();
  PooledArray<std::shared_ptr<int>> first(8);
  first[7] = element;
  first.Truncate(2);
  const void* const storage = first.data();

  auto second = std::move(first);
  first.Reset();  // NOLINT(bugprone-use-after-move): an owner that was moved from resets as a harmless no-op
  EXPECT_EQ(element.use_count(), 2);
  second.Reset();
  EXPECT_EQ(element.use_count(), 1);
  EXPECT_EQ(PooledBytes(100).data(), storage);
}

TEST(ArrayPool, BlocksReturnedOnAnotherThreadFindTheirWayBack) {
  // Far more than the threads may keep between trips to the shared store.
  constexpr int Rounds = 100;
  constexpr std::size_t InFlight = 1000;
  std::vector<PooledBytes> handedOver;
  std::vector<std::unique_ptr<std::uint8_t[]>> decoys;
  std::barrier turn(2);
  const std::jthread returner([&] {
    for (int round = 0; round < Rounds; ++round) {
      turn.arrive_and_wait();
      handedOver.clear();
      turn.arrive_and_wait();
    }
  });

  std::set<const void*> seen;
  for (int round = 0; round < Rounds; ++round) {
    while (handedOver.size() < InFlight) seen.insert(handedOver.emplace_back(300).data());
    turn.arrive_and_wait();
    turn.arrive_and_wait();
    // Takes the place of any block that went back to the heap, so that the heap cannot pass for the pool.
    for (int i = 0; i < 100; ++i) decoys.push_back(std::make_unique<std::uint8_t[]>(512));
  }
  EXPECT_LT(seen.size(), 2 * InFlight);
}

TEST(ArrayPool, ServesDestructorsThatRunAfterTheThreadsCacheHasGone) {
  struct LateUser {
    ~LateUser() { *Result = PooledBytes::CopyOf(Held).size(); }
    std::size_t* Result;
    PooledBytes Held;
  };
  std::size_t result = 0;
  std::thread([&] {
    thread_local LateUser user{&result};
    user.Held = PooledBytes(40);
  }).join();
  EXPECT_EQ(result, 40);
}

}  // namespace
}  // namespace Platform
