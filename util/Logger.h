/*
 * Builds the origin prefix of a log message from template arguments, a `type_info` or a method
 * name alone, and passes the result to LoggingService. The general template and the specialization
 * without types are separate classes; the general one borrows the prefix formatting from the
 * other.
 */
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "util/LoggingService.h"

namespace Brevon::Logging {

/// Log calls that say where a message comes from. A caller passes `__func__` as the method name.
///
///   Logger<>              "[Method]: "
///   Logger<T0>            "[T0::Method]: "
///   Logger<Outer, Inner>  "[Outer<Inner>::Method]: "
template <typename... Types>
class Logger;

template <>
class Logger<> {
 public:
  static void LogInformation(std::string_view message, std::string_view methodName = {});
  static void LogWarning(std::string_view message, std::string_view methodName = {});
  static void LogError(std::string_view message, std::string_view methodName = {});

  // For callers that hold the type as a `type_info`; the prefix has the same form as that of
  // Logger<T0>.
  static void LogInformation(const std::type_info& type, std::string_view message, std::string_view methodName = {});
  static void LogWarning(const std::type_info& type, std::string_view message, std::string_view methodName = {});
  static void LogError(const std::type_info& type, std::string_view message, std::string_view methodName = {});

  // Public because the general template, an unrelated class, calls the overloads that take types.
  static std::string GetLogMessagePrefix(std::string_view methodName);
  static std::string GetLogMessagePrefix(const std::type_info& outerType, std::string_view methodName);
  static std::string GetLogMessagePrefix(const std::type_info& outerType, const std::type_info& innerType,
                                         std::string_view methodName);

  static bool DisableUnconditionalDevelopmentStacktrace();
  static std::string AddStackTrace(std::string_view message);
  /// Adds the trace in a development build, unless the installed logger declines it.
  static std::string AddStackTraceIfDevelopment(std::string_view message);
};

template <typename... Types>
class Logger {
 public:
  static void LogInformation(std::string_view message, std::string_view methodName = {}) {
    LoggingService::LogInformation(Prefix(methodName).append(message));
  }
  static void LogWarning(std::string_view message, std::string_view methodName = {}) {
    LoggingService::LogWarning(Prefix(methodName).append(message));
  }
  static void LogError(std::string_view message, std::string_view methodName = {}) {
    LoggingService::LogError(Prefix(methodName).append(message));
  }

 private:
  static std::string Prefix(std::string_view methodName) {
    // The number of types picks the overload: two types call the one with outer and inner type,
    // and three match none and fail to compile. `typeid` needs complete types, but only once a log
    // method is used, so a class can alias a Logger of itself inside its own body.
    return Logger<>::GetLogMessagePrefix(typeid(Types)..., methodName);
  }
};

}  // namespace Brevon::Logging
