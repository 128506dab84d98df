#pragma once

namespace Brevon::Performance {

/// An object that resets itself as it passes through a resettable pool. It needs a constructor without arguments.
class IPoolResettable {
 public:
  virtual ~IPoolResettable() = default;

  /// It is going back into a pool: it lets go of what it holds.
  virtual void OnReturn() = 0;
  /// It has been taken out of a pool, or newly made by one.
  virtual void OnRent() = 0;
};

}  // namespace Brevon::Performance
