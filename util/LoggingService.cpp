/*
 * Routes log calls to the process's one logger after two checks: a logger must be installed, then
 * the stored level must admit the kind of message. Logger, level and event share one per-process
 * State. The level is a snapshot, taken when the State is built and on `UseLogger`, so a later
 * change to the setting or the application state has no effect until the next `UseLogger`.
 */
#include "util/LoggingService.h"

#include <stdexcept>

#include "platform/runtime/PerThread.h"
#include "util/ApplicationState.h"
#include "util/ConsoleLogger.h"

namespace Brevon::Logging {

constexpr auto LoggerIsNullMessage = "[LoggingService] is null. Use [LoggingService] to set a service.";

// Constant initialization makes the setting ready before any dynamic initializer can log. Only the
// development level differs from the defaults.
constinit LoggerSetting LoggerSetting::LoggerServiceSetting{.DevelopmentBuilds = LoggerLevel::Information};

struct LoggingService::State {
  std::shared_ptr<ILogger> Logger = std::make_shared<ConsoleLogger>();
  // Must stay after Logger: members are initialized in order of declaration, and this one reads
  // it.
  LoggerLevel Level = GetLoggerLevel(Logger.get());
  Platform::Event<ILogger*> LoggerSet;
};

void LoggingService::UseLogger(const std::shared_ptr<ILogger>& logger) {
  auto& state = Platform::PerProcess<State>();
  state.Logger = logger;
  // Set before the event is raised, so that a handler that logs is filtered by the new level.
  state.Level = GetLoggerLevel(logger.get());
  state.LoggerSet.Raise(logger.get());
}

std::shared_ptr<ILogger>& LoggingService::Logger() { return Platform::PerProcess<State>().Logger; }

Platform::Event<ILogger*>& LoggingService::LoggerSet() { return Platform::PerProcess<State>().LoggerSet; }

void LoggingService::LogInformation(std::string_view message) {
  // `Required` runs first, so a missing logger throws even for a message that the level would
  // drop.
  if (auto& logger = Required(); LetsThrough(LoggerLevel::Information)) logger.LogInformation(message);
}

void LoggingService::LogWarning(std::string_view message) {
  if (auto& logger = Required(); LetsThrough(LoggerLevel::Warning)) logger.LogWarning(message);
}

void LoggingService::LogError(std::string_view message) {
  if (auto& logger = Required(); LetsThrough(LoggerLevel::Error)) logger.LogError(message);
}

bool LoggingService::DisableUnconditionalDevelopmentStacktrace() {
  return Required().DisableUnconditionalDevelopmentStacktrace();
}

LoggerLevel LoggingService::GetLoggerLevel(ILogger* logger) {
  const auto* const application = Environment::ApplicationStateService::Installed();
  if (!logger || !application) return LoggerLevel::Disabled;
  const auto& setting = logger->GetLoggerSetting();
  if (application->IsEditor()) return setting.Editor;
  return application->IsDevelopment() ? setting.DevelopmentBuilds : setting.ReleaseBuilds;
}

ILogger& LoggingService::Required() {
  if (const auto& logger = Logger()) return *logger;
  throw std::runtime_error(LoggerIsNullMessage);
}

bool LoggingService::LetsThrough(LoggerLevel kind) {
  const auto level = Platform::PerProcess<State>().Level;
  // At Warning (2), Error (1) and Warning pass and Information (3) does not. Disabled is 4, so
  // without the first test it would admit everything.
  return level != LoggerLevel::Disabled && kind <= level;
}

}  // namespace Brevon::Logging
