#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string>

#include "platform/runtime/Event.h"

namespace Platform {

enum class LogType { Error, Assertion, Warning, Message, Exception };

struct LogEntry {
  LogType Type = LogType::Message;
  std::string Message;
  /// Where an error or an exception was reported; empty for the other types.
  std::string Stack;
};

/// The process's log. Any thread may write; each message is one flushed line on standard output.
/// Listen through Engine::Logged, which keeps to the engine's thread.
namespace Log {

void Write(const LogEntry& entry);
void Info(std::string message);
void Warning(std::string message);
void Error(std::string message, std::source_location where = std::source_location::current());
void Exception(const std::exception& failure, std::source_location where = std::source_location::current());

/// Calls the listener on the thread that writes.
Subscription Listen(std::function<void(const LogEntry&)> listener);

/// Runs the action, and logs an exception instead of letting it through.
void Guard(const auto& action, std::source_location where = std::source_location::current()) {
  try {
    action();
  } catch (const std::exception& failure) {
    Exception(failure, where);
  }
}

}  // namespace Log
}  // namespace Platform
