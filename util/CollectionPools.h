/*
 * Pairs collection types with pools that empty a collection as it is returned and then hand it out
 * again. The standard collections take a pooling allocator; the two from Types go in as they are.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/runtime/ArrayPool.h"
#include "util/Pool.h"
#include "util/RingBuffer.h"
#include "util/VanticQueue.h"

namespace Brevon::Performance {

// These standard collections free their nodes when cleared. With the nodes pooled too, refilling allocates nothing.
template <typename T0>
using Queue = std::deque<T0, Platform::PoolAllocator<T0>>;
template <typename T0>
using HashSet = std::unordered_set<T0, std::hash<T0>, std::equal_to<T0>, Platform::PoolAllocator<T0>>;
// The standard wants the allocator's element type to match the map's own, which is a pair with a
// const key.
template <typename T0, typename T1>
using Dictionary =
    std::unordered_map<T0, T1, std::hash<T0>, std::equal_to<T0>, Platform::PoolAllocator<std::pair<const T0, T1>>>;
template <typename T0, typename T1>
using SortedList = std::map<T0, T1, std::less<T0>, Platform::PoolAllocator<std::pair<const T0, T1>>>;

template <typename T0>
using QueuePool = CollectionPool<Queue<T0>>;
template <typename T0>
using HashSetPool = CollectionPool<HashSet<T0>>;
template <typename T0, typename T1>
using DictionaryPool = CollectionPool<Dictionary<T0, T1>>;
template <typename T0, typename T1>
using SortedListPool = CollectionPool<SortedList<T0, T1>>;
// Clearing keeps a ring buffer's capacity, so a rented one has 60 if new, otherwise the capacity
// it was returned with.
template <typename T0>
using RingBufferPool = CollectionPool<Types::RingBuffer<T0>>;
template <typename T0>
using VanticQueuePool = CollectionPool<Types::VanticQueue<T0>>;

}  // namespace Brevon::Performance
