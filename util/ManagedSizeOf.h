#pragma once

#include <fmt/core.h>

#include <type_traits>

#include "platform/runtime/TypeName.h"
#include "util/Logger.h"

namespace Brevon::Performance {

/// The number of bytes that a value type takes when it is handed to native code as it stands.
template <typename T0>
class ManagedSizeOf {
 public:
  /// 0 for a type that is more than its bytes, after one error line.
  static int Value() {
    static const int value = Measure();
    return value;
  }

 private:
  static int Measure() {
    if (std::is_trivially_copyable_v<T0>) return sizeof(T0);
    Logging::Logger<>::LogError(
        typeid(ManagedSizeOf),
        fmt::format("Type [{}] caused an exception: [{}].", Platform::TypeName(typeid(T0)), "It has no native layout"),
        __func__);
    return 0;
  }
};

}  // namespace Brevon::Performance
