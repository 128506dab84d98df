#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <random>

namespace Platform {

/// Random numbers for play, not for secrets. For one thread.
class Random {
 public:
  /// Without a seed, takes one from the system.
  explicit Random(std::optional<std::uint64_t> seed = std::nullopt);

  /// From `lowest` to `highest`, both included.
  int Integer(int lowest, int highest);
  /// From `lowest` up to `highest`.
  float Real(float lowest = 0, float highest = 1);

  /// Makes the next calls of Integer give these values, each clamped to the range asked for.
  void Script(std::initializer_list<int> values) { _scripted.insert(_scripted.end(), values); }

 private:
  std::mt19937_64 _generator;
  std::deque<int> _scripted;
};

}  // namespace Platform
