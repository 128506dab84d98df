/*
 * Puts a bracketed origin in front of a message and hands the result to LoggingService, which
 * filters it by level. The stack-trace helpers work from the other end: a logger calls them on a
 * message it has been given, as ConsoleLogger does.
 */
#include "util/Logger.h"

#include <fmt/core.h>

#include "platform/runtime/StackTrace.h"
#include "platform/runtime/TypeName.h"
#include "util/ApplicationState.h"

namespace Brevon::Logging {

// The prefix is built before the level is checked, so a dropped message still costs the
// formatting. The text is a temporary that ends with this call, so a logger that keeps it must
// copy it.
void Logger<>::LogInformation(std::string_view message, std::string_view methodName) {
  LoggingService::LogInformation(GetLogMessagePrefix(methodName).append(message));
}

void Logger<>::LogWarning(std::string_view message, std::string_view methodName) {
  LoggingService::LogWarning(GetLogMessagePrefix(methodName).append(message));
}

void Logger<>::LogError(std::string_view message, std::string_view methodName) {
  LoggingService::LogError(GetLogMessagePrefix(methodName).append(message));
}

void Logger<>::LogInformation(const std::type_info& type, std::string_view message, std::string_view methodName) {
  LoggingService::LogInformation(GetLogMessagePrefix(type, methodName).append(message));
}

void Logger<>::LogWarning(const std::type_info& type, std::string_view message, std::string_view methodName) {
  LoggingService::LogWarning(GetLogMessagePrefix(type, methodName).append(message));
}

void Logger<>::LogError(const std::type_info& type, std::string_view message, std::string_view methodName) {
  LoggingService::LogError(GetLogMessagePrefix(type, methodName).append(message));
}

// `Load` gives "[Load]: "; the default empty name gives "[]: ".
std::string Logger<>::GetLogMessagePrefix(std::string_view methodName) { return fmt::format("[{}]: ", methodName); }

std::string Logger<>::GetLogMessagePrefix(const std::type_info& outerType, std::string_view methodName) {
  return fmt::format("[{}::{}]: ", Platform::SimpleTypeName(outerType), methodName);
}

std::string Logger<>::GetLogMessagePrefix(const std::type_info& outerType, const std::type_info& innerType,
                                          std::string_view methodName) {
  return fmt::format("[{}<{}>::{}]: ", Platform::SimpleTypeName(outerType), Platform::SimpleTypeName(innerType),
                     methodName);
}

bool Logger<>::DisableUnconditionalDevelopmentStacktrace() {
  return LoggingService::DisableUnconditionalDevelopmentStacktrace();
}

std::string Logger<>::AddStackTrace(std::string_view message) {
  // The message is an argument, not part of the format, so braces in it come out unchanged.
  return fmt::format("{0}: {1}", message, Platform::StackTrace());
}

std::string Logger<>::AddStackTraceIfDevelopment(std::string_view message) {
  // The build is tested first: outside a development build the installed logger is not asked, so a
  // missing one does not throw here.
  const bool traced =
      Environment::ApplicationState::IsDevelopmentBuild() && !DisableUnconditionalDevelopmentStacktrace();
  return traced ? AddStackTrace(message) : std::string(message);
}

}  // namespace Brevon::Logging
