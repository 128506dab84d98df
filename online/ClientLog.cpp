/*
 * Writes the engine's log messages to a spool on disk as JSON lines, and sends the spool to the
 * server in chunks. Start hangs the log on a persistent child of the engine, whose Pump calls
 * Flush every few seconds and marks pauses. OnLogMessage holds back copies of the last message as
 * a count, which FlushRepeats turns into one line before the next message is written. A chunk
 * stays in flight until an acknowledgement confirms it or the wait for one runs out.
 */
#include "online/ClientLog.h"

#include <fmt/core.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "online/ClientSession.h"
#include "online/LocalCredentials.h"
#include "online/Messages.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkManager.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Net {
namespace {

using Platform::LogType;

std::string ForegroundKey() { return "mirabo.log.foreground" + LocalCredentials::ProfileSuffix(); }

/// Escapes what could lead out of a folder, and the escape itself, so that different names stay different.
std::string AsFileName(std::string_view name) {
  std::string escaped;
  // Unsigned, so that the bytes of a UTF-8 character count as 128 or more and pass as they are. A
  // name "a/b" becomes "a%2Fb", while a typed "a%2Fb" becomes "a%252Fb".
  for (const unsigned char byte : name) {
    const bool plain = byte >= ' ' && byte != '/' && byte != '\\' && byte != '%';
    escaped += plain ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
  }
  return escaped;
}

std::filesystem::path SpoolPath(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) throw std::runtime_error("There is no data folder.");
  const std::string profile = AsFileName(LocalCredentials::Profile());
  return dataFolder / "outbox" / (profile.empty() ? "client.ndjson" : "client-" + profile + ".ndjson");
}

/// Local time, as 2020-01-31T23:59:58.250+01:00.
std::string Stamp(std::chrono::nanoseconds sinceEpoch) {
  const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
  const std::time_t seconds = milliseconds / 1000;
  std::tm local{};
  localtime_r(&seconds, &local);

  std::array<char, 32> dateAndTime{};
  std::strftime(dateAndTime.data(), dateAndTime.size(), "%Y-%m-%dT%H:%M:%S", &local);
  // The sign is printed apart from the digits, hence the absolute value: -12600 seconds make 210
  // minutes, shown as -03:30.
  const long offsetMinutes = std::abs(local.tm_gmtoff) / 60;
  return fmt::format("{}.{:03}{}{:02}:{:02}", dateAndTime.data(), milliseconds % 1000, local.tm_gmtoff < 0 ? '-' : '+',
                     offsetMinutes / 60, offsetMinutes % 60);
}

const char* Level(LogType type) {
  switch (type) {
    case LogType::Error: return "E";
    case LogType::Assertion: return "A";
    case LogType::Warning: return "W";
    case LogType::Exception: return "X";
    default: return "I";
  }
}

bool IsFailure(LogType type) {
  return type == LogType::Error || type == LogType::Assertion || type == LogType::Exception;
}

}  // namespace

/// Owns the log, and gives it the engine's frames and pauses.
class ClientLog::Pump final : public Platform::Component {
 public:
  explicit Pump(std::unique_ptr<ClientLog> log) : _log(std::move(log)) {}

 private:
  void OnFrame() override {
    _since += Time().UnscaledDelta();
    if (_since < FlushSeconds) return;
    _since = 0;
    _log->Flush();
  }

  void OnPause(bool paused) override {
    // The system may end a paused app without further notice, so the held-back count is written
    // now, and the mark is cleared so that such an end does not pass for a crash.
    _log->FlushRepeats();
    _log->SetForeground(!paused);
  }

  std::unique_ptr<ClientLog> _log;
  double _since = 0;
};

void ClientLog::Start() {
  auto& engine = Platform::Engine::Current();
  try {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<ClientLog> log(new ClientLog(engine));
    engine.PersistentRoot().AddChild("MiraboClientLog").Add<Pump>(std::move(log));
  } catch (const std::exception& failure) {
    Platform::Log::Warning(fmt::format("[Mirabo] Client log is off: {}", failure.what()));
  }
}

ClientLog::ClientLog(Platform::Engine& engine) : _engine(engine), _spool(SpoolPath(engine.Settings().DataFolder)) {
  // Subscribing comes second, so that no message of this run stands above its header.
  WriteHeader();
  _onLogMessage = engine.Logged.Subscribe(std::bind_front(&ClientLog::OnLogMessage, this));
}

void ClientLog::WriteHeader() {
  const auto& app = _engine.Settings();
  const auto device = Platform::DeviceInfo::OfThisMachine();
  Write({"S", fmt::format("{} {} | {} | {} | {}", app.ProductName, app.Version, device.Model, device.OperatingSystem,
                          device.PlatformName)});
  // The mark left by the previous run has to be read before SetForeground below sets it for this
  // one.
  if (_engine.Preferences().Integer(ForegroundKey()) == 1) {
    Write({"X", "Previous session ended while in the foreground - it crashed or was force stopped."});
  }
  SetForeground(true);
}

void ClientLog::OnLogMessage(const Platform::LogEntry& logged) {
  // A message logged during Write would lead straight back into Write, so it is dropped.
  if (_writing) return;
  // The stack is not compared; the first copy's stands for all. Three of "a" and then a "b" give
  // four lines without a Flush between: "a", the repeat line with a count of 2, and "b" is the
  // third, since the copies themselves are never written.
  if (Level(logged.Type) == _last.Level && logged.Message == _last.Message) {
    ++_repeats;
    return;
  }
  FlushRepeats();
  const std::string_view stack = IsFailure(logged.Type) ? Platform::TrimEnd(logged.Stack) : "";
  _last = {Level(logged.Type), logged.Message, std::string(stack)};
  Write(_last);
}

void ClientLog::FlushRepeats() {
  if (_repeats == 0) return;
  Write({_last.Level, fmt::format("(the line above repeated {} more times)", _repeats), "", _repeats});
  // _last stays, so copies that arrive after this are counted afresh from 0.
  _repeats = 0;
}

void ClientLog::Write(const Entry& entry) {
  _writing = true;
  try {
    _spool.Append(Platform::ToJson({{"t", Stamp(_engine.Time().Source()->Now())},
                                    {"lvl", entry.Level},
                                    {"msg", entry.Message},
                                    {"stack", entry.Stack},
                                    {"n", entry.Repeats}}));
  } catch (const std::exception&) {
    // The line is dropped: the only place to report the failure is the log that has just failed.
  }
  _writing = false;
}

void ClientLog::Flush() {
  FlushRepeats();
  auto* const network = Platform::NetworkManager::Main();
  if (!network || !network->Client().IsStarted() || !ClientSession::SignedInOnline()) return;

  // Acknowledgements come through one network manager, so a new one needs a new subscription, made
  // before the first chunk goes out on it.
  if (_registeredOn.Get() != network) {
    _registeredOn = network;
    _onAck = network->Client().Subscribe<LogAckBroadcast>([this](const LogAckBroadcast&) { _spool.Confirm(); });
  }

  const double now = _engine.Time().Real();
  // Giving up and sending again take two looks: with one every 5 seconds, a chunk sent at 0 is
  // abandoned at 15 and sent again at 20.
  if (_spool.Sending()) {
    if (now - _sentAt >= AckSeconds) _spool.Abandon();
  } else if (auto chunk = _spool.NextChunk()) {
    _sentAt = now;
    network->Client().Send(ClientLogBroadcast{std::move(chunk)});
  }
}

void ClientLog::SetForeground(bool inFront) {
  _engine.Preferences().SetInteger(ForegroundKey(), inFront ? 1 : 0);
  // Saved at once, because a crash leaves no later chance.
  _engine.Preferences().Save();
}

}  // namespace Mirabo::Net
