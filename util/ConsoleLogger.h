#pragma once

#include "util/LoggingService.h"

namespace Brevon::Logging {

/// Writes each message to standard output in one piece, after its level. An error carries a stack trace.
class ConsoleLogger : public ILogger {
 public:
  LoggerSetting& GetLoggerSetting() override { return LoggerSetting::LoggerServiceSetting; }
  bool DisableUnconditionalDevelopmentStacktrace() const override { return true; }
  void LogInformation(std::string_view message) override;
  void LogWarning(std::string_view message) override;
  void LogError(std::string_view message) override;
};

}  // namespace Brevon::Logging
