/*
 * Tests the pools that reset the elements of a collection when it goes back. Letters append their
 * name to one shared string as they are reset, so that string shows which elements were reached,
 * in what order and how often. The first test compares the pool variants; the second follows
 * single lists through returns that pool them, drop them or fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "util/ResettableCollectionPools.h"

namespace Brevon::Performance {
namespace {

struct Letter : IPoolResettable {
  Letter(char name, std::string& resets) : Name(name), Resets(resets) {}
  // No expected string contains this mark, so a pool that called `OnRent` on an element would be
  // caught.
  void OnRent() override { Resets += '?'; }
  void OnReturn() override {
    // Throws before the name is written, so a failed reset leaves no trace in the string.
    if (Fails) throw std::runtime_error("cannot reset");
    Resets += Name;
  }
  char Name;
  std::string& Resets;
  bool Fails = false;
};

class ResettableCollections : public testing::Test {
 protected:
  /// The letters that get reset when a collection, filled by `add` with a, null and b, goes back to its pool.
  template <typename Pool>
  std::string Resets(const auto& add) {
    _resets.clear();
    auto collection = Pool::Rent();
    // The null in the middle shows that it is skipped and does not end the pass before b.
    for (Letter* letter : std::array<Letter*, 3>{&_a, nullptr, &_b}) add(*collection, letter);
    Pool::Return(collection, PoolReturnType::Return);
    return _resets;
  }

  // Declared before the letters, which hold a reference to it.
  std::string _resets;
  Letter _a{'a', _resets};
  Letter _b{'b', _resets};
  Letter _v{'v', _resets};
};

TEST_F(ResettableCollections, EachPoolResetsWhatItsNameSaysInOrder) {
  using L = Letter*;
  // Inserting at the end iterator works alike for the list, the queue and the hash set.
  const auto insert = [](auto& collection, L letter) { collection.insert(collection.end(), letter); };
  const auto enqueue = [](auto& collection, L letter) { collection.Enqueue(letter); };
  // Gives the pairs a to v, null to null and b to null, so resetting keys yields a and b, and
  // resetting values yields v alone.
  const auto map = [&](auto& collection, L letter) { collection[letter] = letter == &_a ? &_v : nullptr; };
  // Hashed collections promise no order, so their letters are sorted before the comparison.
  const auto inAnyOrder = [](std::string letters) {
    std::ranges::sort(letters);
    return letters;
  };

  EXPECT_EQ(Resets<ResettableListPool<L>>(insert), "ab");
  EXPECT_EQ(Resets<ResettableQueuePool<L>>(insert), "ab");
  EXPECT_EQ(Resets<ResettableRingBufferPool<L>>(enqueue), "ab");
  EXPECT_EQ(Resets<ResettableVanticQueuePool<L>>(enqueue), "ab");
  EXPECT_EQ((Resets<ResettableT0SortedListPool<L, L>>(map)), "ab");
  EXPECT_EQ((Resets<ResettableT1SortedListPool<L, L>>(map)), "v");
  // Goes pair by pair with the key before its value: a, v, then b, whose value is null.
  EXPECT_EQ((Resets<ResettableT0T1SortedListPool<L, L>>(map)), "avb");
  EXPECT_EQ(inAnyOrder(Resets<ResettableHashSetPool<L>>(insert)), "ab");
  EXPECT_EQ(inAnyOrder(Resets<ResettableT0DictionaryPool<L, L>>(map)), "ab");
  EXPECT_EQ(inAnyOrder(Resets<ResettableT1DictionaryPool<L, L>>(map)), "v");
  EXPECT_EQ(inAnyOrder(Resets<ResettableT0T1DictionaryPool<L, L>>(map)), "abv");
}

TEST_F(ResettableCollections, ACollectionIsPooledOnlyWhenAskedAndWhollyReset) {
  using Lists = ResettableListPool<Letter*>;
  auto kept = Lists::Rent();
  *kept = {&_a, nullptr, &_b};
  auto pooled = ListPool<Letter*>::Rent();
  const auto* const pooledAddress = pooled.get();
  ListPool<Letter*>::Return(std::move(pooled));

  // `None` resets the elements but leaves the list and its contents with the caller. Letting go of
  // it later neither resets them again nor pools the list.
  Lists::Return(kept, PoolReturnType::None);
  EXPECT_EQ(_resets, "ab");
  ASSERT_EQ(kept->size(), 3);
  kept.reset();
  EXPECT_EQ(_resets, "ab");

  auto dropped = Lists::Rent();
  // The pool hands out the newest list first, so getting this address shows that `kept` did not go
  // back after it.
  EXPECT_EQ(dropped.get(), pooledAddress) << "the kept list went back over it";
  dropped->push_back(&_v);
  Lists::ReturnAndNullifyReference(dropped, PoolReturnType::None);
  EXPECT_EQ(dropped, nullptr);
  EXPECT_EQ(_resets, "abv");

  auto list = Lists::Rent();
  *list = {&_a, &_b, &_v};
  const auto* const address = list.get();
  _b.Fails = true;
  // a is reset, b throws and v is never reached, so one `a` is added. The list stays with the
  // caller, still full.
  EXPECT_THROW(Lists::Return(list, PoolReturnType::Return), std::runtime_error);
  EXPECT_EQ(_resets, "abva");
  ASSERT_EQ(list->size(), 3);

  _b.Fails = false;
  // The handle starts the whole pass again, so a is reset a second time before b and v. This time
  // the list is emptied and pooled, as the matching address below shows.
  list.reset();
  EXPECT_EQ(_resets, "abvaabv");
  const auto again = ListPool<Letter*>::Rent();
  EXPECT_EQ(again.get(), address);
  EXPECT_TRUE(again->empty());
}

}  // namespace
}  // namespace Brevon::Performance
