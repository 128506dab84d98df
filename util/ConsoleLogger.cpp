/*
 * Formats log lines for standard output, and leaves it to Logger<> to add the stack traces.
 */
#include "util/ConsoleLogger.h"

#include <fmt/core.h>

#include <cstdio>

#include "util/Logger.h"

namespace Brevon::Logging {
namespace {

void WriteEntry(std::string_view level, std::string_view text) {
  const auto entry = fmt::format("{} :: {}\n", level, text);
  std::fwrite(entry.data(), 1, entry.size(), stdout);
  // Flushing at once gets the entry out of the buffer even if the process dies right after.
  std::fflush(stdout);
}

}  // namespace

// The trace depends on the installed logger, which need not be this one.
void ConsoleLogger::LogInformation(std::string_view message) {
  WriteEntry("Information", Logger<>::AddStackTraceIfDevelopment(message));
}

void ConsoleLogger::LogWarning(std::string_view message) {
  WriteEntry("Warning", Logger<>::AddStackTraceIfDevelopment(message));
}

void ConsoleLogger::LogError(std::string_view message) { WriteEntry("Error", Logger<>::AddStackTrace(message)); }

}  // namespace Brevon::Logging
