#pragma once

#include <chrono>
#include <string_view>

namespace Bench {

/// Defined at namespace scope, offers a function as `mirabo-bench NAME`. The function fails by throwing.
struct Benchmark {
  Benchmark(std::string_view name, void (*run)());
};

/// Prints one "name value" line.
void Report(std::string_view name, double value);

/// The real time that the action takes.
std::chrono::duration<double> Timed(const auto& action) {
  const auto began = std::chrono::steady_clock::now();
  action();
  return std::chrono::steady_clock::now() - began;
}

}  // namespace Bench
