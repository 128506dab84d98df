#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screens/Widgets.h"

namespace Mirabo::Net {
enum class AuthIntent;
struct AuthResponseBroadcast;
}  // namespace Mirabo::Net

namespace Mirabo::UI {

/// Signs in and opens the menu: resumes the stored session, else logs in under the stored name, else signs up a guest.
/// A refusal falls back to the next of these. An unreachable server is tried again until the player goes offline.
class AuthScreen final : public Component {
 public:
  struct Parts {
    Node* BusyPanel = nullptr;
    Label* Message = nullptr;
    /// Holds the buttons for Retry and GoOffline.
    Node* Toast = nullptr;
    std::uint16_t Port = 7770;
    double AnswerTimeout = 8;
    /// The screen stays this long even when the server is quick, so that it does not flash.
    double BusyAtLeast = 1;
  };

  static constexpr double RetryAfter = 2;
  static constexpr const char* NoConnection = "No Internet Connection";

  /// A name to log in under in place of the stored identity. The screen takes it when it next starts.
  static inline std::string LogInAs;

  void Wire(const Parts& parts) { _parts = parts; }

  void Retry();
  void GoOffline();

 private:
  void OnCreated() override;
  void OnStart() override;

  void Begin();
  void LogIn(std::string username);
  void LogInOrGuest(std::string username);
  void Guest();
  void Connect(Net::AuthIntent intent);
  void Fail(std::string_view reason);
  void OnAnswer(const Net::AuthResponseBroadcast& answer);
  void OnRefused(const std::string& reason);

  void Say(std::string_view text);
  RoutineHandle Later(std::function<void()> next, double seconds);

  Parts _parts;
  double _busySince = 0;
  Net::AuthIntent _intent{};
  /// The log-in under way was asked for through LogInAs.
  bool _forThePlayer = false;
  RoutineHandle _waitingForAnswer;
};

}  // namespace Mirabo::UI
