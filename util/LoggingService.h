#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/runtime/Event.h"

namespace Brevon::Logging {

/// A level lets through its own kind and the graver ones; Disabled lets nothing through.
enum class LoggerLevel : std::uint8_t { Error = 1, Warning = 2, Information = 3, Disabled = 4 };

/// The level for each kind of build.
struct LoggerSetting {
  LoggerLevel Editor = LoggerLevel::Information;
  LoggerLevel DevelopmentBuilds = LoggerLevel::Warning;
  LoggerLevel ReleaseBuilds = LoggerLevel::Error;

  /// The console logger's setting.
  static LoggerSetting LoggerServiceSetting;
};

class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual LoggerSetting& GetLoggerSetting() = 0;
  /// Whether information and warnings go without a stack trace even in a development build.
  virtual bool DisableUnconditionalDevelopmentStacktrace() const = 0;
  virtual void LogInformation(std::string_view message) = 0;
  virtual void LogWarning(std::string_view message) = 0;
  virtual void LogError(std::string_view message) = 0;
};

/// Holds the process's one logger, at first a ConsoleLogger. Without one, every log call throws.
/// Any thread may log, but not while another installs a logger.
class LoggingService {
 public:
  /// Null is allowed. The level is worked out here alone, from the logger's setting and the application state.
  static void UseLogger(const std::shared_ptr<ILogger>& logger);
  /// The installed logger. Assigning to it leaves the level as it is and raises nothing.
  static std::shared_ptr<ILogger>& Logger();
  static Platform::Event<ILogger*>& LoggerSet();

  static void LogInformation(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static bool DisableUnconditionalDevelopmentStacktrace();

 private:
  struct State;

  static LoggerLevel GetLoggerLevel(ILogger* logger);
  static ILogger& Required();
  static bool LetsThrough(LoggerLevel kind);
};

}  // namespace Brevon::Logging
