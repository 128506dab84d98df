/*
 * Supplies a logger that keeps its messages in memory, a fixture that installs it for one test,
 * and a helper that turns an exception into its message. Code under test writes through the
 * logging service, and the test then takes the lines and compares them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/ApplicationState.h"
#include "util/ConsoleLogger.h"

namespace Brevon {

using Lines = std::vector<std::string>;

struct RecordingLogger : Logging::ILogger {
  Logging::LoggerSetting& GetLoggerSetting() override { return Setting; }
  bool DisableUnconditionalDevelopmentStacktrace() const override { return DeclinesTraces; }
  void LogInformation(std::string_view message) override { Written.push_back("I " + std::string(message)); }
  void LogWarning(std::string_view message) override { Written.push_back("W " + std::string(message)); }
  void LogError(std::string_view message) override { Written.push_back("E " + std::string(message)); }

  // Handed out by reference, so a level set through it stays with this logger.
  Logging::LoggerSetting Setting;
  bool DeclinesTraces = false;
  Lines Written;
};

/// Records the log during a test, and puts both services back as they were at first.
class LogFixture : public testing::Test {
 protected:
  LogFixture() { Logging::LoggingService::UseLogger(_logger); }
  ~LogFixture() override {
    // The state goes first, because installing a logger sets its level from the state in place at
    // that moment.
    Environment::ApplicationStateService::UseApplicationState(std::make_shared<Environment::IdeApplicationState>());
    Logging::LoggingService::UseLogger(std::make_shared<Logging::ConsoleLogger>());
  }

  // Empties the record, so each call gives just the lines since the last one.
  Lines TakeLog() { return std::exchange(_logger->Written, {}); }

  const std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
};

/// The message of the exception that the call throws.
std::string Thrown(const auto& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  // Makes a comparison with an expected message fail when the call returns normally.
  return "nothing thrown";
}

}  // namespace Brevon
