#pragma once

#include <string>

#include "online/LogSpool.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Event.h"

namespace Platform {
class Engine;
class NetworkManager;
}  // namespace Platform

namespace Mirabo::Net {

/// Copies the engine's log into a spool, a JSON object a line, and uploads the spool while the player is signed in
/// online, so that the server's side can read what happened on a phone. It also reports a previous run that ended in
/// the foreground, which is how a crash looks from here. Main thread only.
class ClientLog {
 public:
  /// Unscaled time between two looks at the spool, and real time after which a chunk counts as lost.
  static constexpr double FlushSeconds = 5;
  static constexpr double AckSeconds = 15;

  /// The start-up hook, run before the first scene. The log then lives as long as the current engine.
  /// If the spool cannot be opened, a warning says so and the log stays off.
  static void Start();

  ClientLog(const ClientLog&) = delete;
  ClientLog& operator=(const ClientLog&) = delete;

 private:
  class Pump;

  struct Entry {
    std::string Level;
    std::string Message;
    std::string Stack;
    /// Only on the line that stands for repeats of the one above.
    int Repeats = 0;
  };

  explicit ClientLog(Platform::Engine& engine);

  void WriteHeader();
  void OnLogMessage(const Platform::LogEntry& logged);
  void FlushRepeats();
  void Write(const Entry& entry);
  void Flush();
  void SetForeground(bool inFront);

  Platform::Engine& _engine;
  LogSpool _spool;
  /// The last message written, and how many copies of it have been held back since.
  Entry _last;
  int _repeats = 0;
  bool _writing = false;
  double _sentAt = 0;
  Platform::Handle<Platform::NetworkManager> _registeredOn;
  Platform::Subscription _onAck;
  Platform::Subscription _onLogMessage;
};

}  // namespace Mirabo::Net
