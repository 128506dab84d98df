/*
 * Runs the one benchmark named on the command line. Benchmark objects enter their functions in a
 * shared map before main starts; main looks the name up, calls the function and turns an exception
 * into a message and a failing exit code.
 */
#include <fmt/core.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "bench/Bench.h"
#include "platform/runtime/CommandLine.h"

namespace {

// A local static is created on first use, so benchmarks can register from other source files in
// whatever order those are initialised.
auto& Benchmarks() {
  static std::map<std::string_view, void (*)()> benchmarks;
  return benchmarks;
}

int Usage() {
  std::string names;
  for (const auto& [name, run] : Benchmarks()) names.append(names.empty() ? "" : "|").append(name);
  fmt::print(stderr, "usage: mirabo-bench {}\n", names);
  return Platform::UsageError::ExitCode;
}

}  // namespace

Bench::Benchmark::Benchmark(std::string_view name, void (*run)()) { Benchmarks().emplace(name, run); }

void Bench::Report(std::string_view name, double value) {
  // Whole values print without decimals: 4095 stays "4095", while 0.0213 becomes "0.021".
  const int decimals = value == std::floor(value) ? 0 : 3;
  fmt::print("{} {:.{}f}\n", name, value, decimals);
  std::fflush(stdout);
}

int main(int count, char** arguments) {
  if (count != 2 || !Benchmarks().contains(arguments[1])) return Usage();
  try {
    Benchmarks().at(arguments[1])();
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    fmt::print(stderr, "mirabo-bench: {}\n", failure.what());
    return EXIT_FAILURE;
  }
}
