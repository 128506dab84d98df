/*
 * Draws numbers from a seeded generator, or first from a scripted queue when integers are asked
 * for.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/runtime/Crypto.h"

namespace Platform {
namespace {

std::uint64_t SystemSeed() {
  std::array<std::uint8_t, sizeof(std::uint64_t)> bytes;
  RandomBytes(bytes);
  return std::bit_cast<std::uint64_t>(bytes);
}

}  // namespace

Random::Random(std::optional<std::uint64_t> seed) : _generator(seed ? *seed : SystemSeed()) {}

int Random::Integer(int lowest, int highest) {
  if (_scripted.empty()) return std::uniform_int_distribution(lowest, highest)(_generator);
  // Scripted values are used up in order and leave the generator untouched. A scripted 9 asked for
  // within 1 to 6 gives 6.
  const int scripted = _scripted.front();
  _scripted.pop_front();
  return std::clamp(scripted, lowest, highest);
}

float Random::Real(float lowest, float highest) { return std::uniform_real_distribution(lowest, highest)(_generator); }

}  // namespace Platform
