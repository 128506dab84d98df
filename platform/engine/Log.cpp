/*
 * Gives each message a type, prints it as one flushed line and then raises it to the listeners the
 * process shares. Info, Warning, Error and Exception all go through Write; Error and Exception
 * also record the caller's location in the entry's Stack, which listeners receive but the printed
 * line leaves out.
 */
#include "platform/engine/Log.h"

#include <fmt/core.h>

#include <cstdio>
#include <string_view>

#include "platform/runtime/PerThread.h"

namespace Platform::Log {
namespace {

struct Listeners : Event<const LogEntry&> {};

std::string_view Prefix(LogType type) {
  switch (type) {
    case LogType::Error: return "error: ";
    case LogType::Assertion: return "assertion: ";
    case LogType::Warning: return "warning: ";
    case LogType::Exception: return "exception: ";
    default: return {};
  }
}

void Print(const LogEntry& entry) {
  // Only the printed copy has its control bytes blanked, so listeners still get the message as
  // written. The comparison is unsigned because UTF-8 bytes from 0x80 up would be negative in a
  // signed char and turn into spaces.
  std::string line(Prefix(entry.Type));
  // Messages quote other people's text, which must not start a line of its own or steer a terminal.
  for (const char byte : entry.Message) line += static_cast<unsigned char>(byte) < ' ' ? ' ' : byte;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string Describe(const std::source_location& where) {
  const std::string_view path = where.file_name();
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  return fmt::format("{} ({}:{})", where.function_name(), path.substr(path.rfind('/') + 1), where.line());
}

}  // namespace

void Write(const LogEntry& entry) {
  Print(entry);
  PerProcess<Listeners>().Raise(entry);
}

void Info(std::string message) { Write({LogType::Message, std::move(message)}); }

void Warning(std::string message) { Write({LogType::Warning, std::move(message)}); }

void Error(std::string message, std::source_location where) {
  Write({LogType::Error, std::move(message), Describe(where)});
}

void Exception(const std::exception& failure, std::source_location where) {
  Write({LogType::Exception, failure.what(), Describe(where)});
}

Subscription Listen(std::function<void(const LogEntry&)> listener) {
  return PerProcess<Listeners>().Subscribe(std::move(listener));
}

}  // namespace Platform::Log
