#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "util/CollectionPools.h"
#include "util/IPoolResettable.h"

namespace Brevon::Performance {

/// What becomes of a collection once its elements have been reset.
enum class PoolReturnType { None = 0, Return = 1 };

/// The ways of walking a collection to reset what it holds. An element is a resettable object or any pointer to one.
namespace Walks {

inline void Reset(IPoolResettable& element) { element.OnReturn(); }

template <typename Pointer>
requires(!std::derived_from<Pointer, IPoolResettable>) void Reset(const Pointer& element) {
  if (element) element->OnReturn();
}

struct Elements {
  static void ResetAll(auto& collection) {
    for (auto& element : collection) Reset(element);
  }
};

struct Draining {
  static void ResetAll(auto& queue) {
    while (queue.Count() > 0) {
      auto element = queue.Dequeue();
      Reset(element);
    }
  }
};

struct Keys {
  static void ResetAll(auto& map) {
    for (auto& [key, value] : map) Reset(key);
  }
};

struct Values {
  static void ResetAll(auto& map) {
    for (auto& [key, value] : map) Reset(value);
  }
};

struct KeysAndValues {
  static void ResetAll(auto& map) {
    for (auto& [key, value] : map) {
      Reset(key);
      Reset(value);
    }
  }
};

}  // namespace Walks

/// A CollectionPool that calls `OnReturn` on the elements of a collection given back to it.
template <typename Collection, typename Walk>
class ResettableCollectionPool {
 public:
  /// Left to go out of scope, an owner does what `Return` does with PoolReturnType::Return, unless its collection
  /// has been reset already with PoolReturnType::None: that one is the caller's alone, and is simply destroyed.
  struct Returner {
    bool Pooled = true;

    void operator()(Collection* value) const noexcept {
      if (!Pooled) {
        delete value;
        return;
      }
      try {
        std::unique_ptr<Collection> collection(value);
        Walk::ResetAll(*collection);
        Underlying::Return(std::move(collection));
      } catch (...) {
        // A destructor has no caller to tell. The collection, half reset, has been destroyed.
      }
    }
  };
  using Owner = std::unique_ptr<Collection, Returner>;

  static Owner Rent() { return Owner(Underlying::Rent().release()); }

  /// Resets the elements. The caller keeps the collection with PoolReturnType::None, or when an element throws.
  static void Return(Owner& value, PoolReturnType collectionReturnType) {
    if (!value) return;
    Walk::ResetAll(*value);
    if (collectionReturnType == PoolReturnType::Return) return Underlying::Return(Disown(value));
    value.get_deleter().Pooled = false;
  }

  /// The same, but a collection that is not pooled is destroyed.
  static void ReturnAndNullifyReference(Owner& value, PoolReturnType collectionReturnType) {
    Return(value, collectionReturnType);
    Disown(value);
  }

 private:
  using Underlying = CollectionPool<Collection>;

  static std::unique_ptr<Collection> Disown(Owner& value) { return std::unique_ptr<Collection>(value.release()); }
};

template <typename T0>
using ResettableListPool = ResettableCollectionPool<std::vector<T0>, Walks::Elements>;
template <typename T0>
using ResettableHashSetPool = ResettableCollectionPool<HashSet<T0>, Walks::Elements>;
template <typename T0>
using ResettableQueuePool = ResettableCollectionPool<Queue<T0>, Walks::Elements>;
template <typename T0>
using ResettableRingBufferPool = ResettableCollectionPool<Types::RingBuffer<T0>, Walks::Elements>;
template <typename T0>
using ResettableVanticQueuePool = ResettableCollectionPool<Types::VanticQueue<T0>, Walks::Draining>;

template <typename T0, typename T1>
using ResettableT0DictionaryPool = ResettableCollectionPool<Dictionary<T0, T1>, Walks::Keys>;
template <typename T0, typename T1>
using ResettableT1DictionaryPool = ResettableCollectionPool<Dictionary<T0, T1>, Walks::Values>;
template <typename T0, typename T1>
using ResettableT0T1DictionaryPool = ResettableCollectionPool<Dictionary<T0, T1>, Walks::KeysAndValues>;

template <typename T0, typename T1>
using ResettableT0SortedListPool = ResettableCollectionPool<SortedList<T0, T1>, Walks::Keys>;
template <typename T0, typename T1>
using ResettableT1SortedListPool = ResettableCollectionPool<SortedList<T0, T1>, Walks::Values>;
template <typename T0, typename T1>
using ResettableT0T1SortedListPool = ResettableCollectionPool<SortedList<T0, T1>, Walks::KeysAndValues>;

}  // namespace Brevon::Performance
