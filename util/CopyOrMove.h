#pragma once

#include <concepts>
#include <utility>

namespace Brevon::Types {

/// The value of a container's slot. The slot keeps it too, unless the type can have only one owner.
template <typename T>
T CopyOrMove(T& slot) {
  if constexpr (std::copy_constructible<T>) {
    return slot;
  } else {
    return std::move(slot);
  }
}

}  // namespace Brevon::Types
