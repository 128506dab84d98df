#pragma once

#include <memory>

#include "platform/runtime/Event.h"

namespace Brevon::Logging {
class LoggingService;
}

namespace Brevon::Environment {

/// The surroundings that the library runs in. A host may install its own.
class IApplicationState {
 public:
  /// Its argument says whether the application now has the focus.
  using FocusChangeEvent = Platform::Event<bool>;

  virtual ~IApplicationState() = default;

  virtual FocusChangeEvent& FocusChanged() = 0;
  virtual bool IsQuitting() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual void Quit() = 0;
  virtual bool IsEditor() const = 0;
  virtual bool IsDevelopment() const = 0;
  virtual bool IsGuiBuild() const = 0;
  virtual bool IsHeadlessBuild() const = 0;
};

/// The default state: it reports the editor and never changes focus.
class IdeApplicationState : public IApplicationState {
 public:
  IdeApplicationState();

  FocusChangeEvent& FocusChanged() override { return _focusChanged; }
  /// True once `Quit` is called, or once the process's exit handlers reach the one that the first state registered:
  /// those registered later, and the destructors of statics made later, still run while it reads false.
  bool IsQuitting() const override;
  bool IsPlaying() const override { return !IsQuitting(); }
  /// Ends the process with exit code 0.
  [[noreturn]] void Quit() override;
  bool IsEditor() const override { return true; }
  bool IsDevelopment() const override { return false; }
  bool IsGuiBuild() const override { return false; }
  bool IsHeadlessBuild() const override { return false; }

 private:
  FocusChangeEvent _focusChanged;
};

/// Holds the process's one state, at first an IdeApplicationState. Without one, every question throws.
/// Any thread may ask, but not while another installs a state.
class ApplicationStateService {
 public:
  /// Null is allowed.
  static void UseApplicationState(const std::shared_ptr<IApplicationState>& applicationState);

  static bool IsEditor() { return Required().IsEditor(); }
  static bool IsDevelopmentBuild() { return Required().IsDevelopment(); }
  static bool IsGuiBuild() { return Required().IsGuiBuild(); }
  static bool IsHeadlessBuild() { return Required().IsHeadlessBuild(); }

 private:
  friend class ApplicationState;
  friend class Logging::LoggingService;

  static bool IsQuitting() { return Required().IsQuitting(); }
  static bool IsPlaying() { return Required().IsPlaying(); }
  static void Quit() { Required().Quit(); }

  /// Raised with the previous state and the next, either of which may be null.
  static Platform::Event<IApplicationState*, IApplicationState*>& ApplicationStateSet();
  static IApplicationState* Installed();
  static IApplicationState& Required();
};

/// Answers for whichever state is installed.
class ApplicationState {
 public:
  /// Relays the installed state's event, so a subscriber goes on hearing when the state is replaced.
  static IApplicationState::FocusChangeEvent& FocusChanged();

  static bool IsQuitting() { return ApplicationStateService::IsQuitting(); }
  static bool IsPlaying() { return ApplicationStateService::IsPlaying(); }
  static void Quit() { ApplicationStateService::Quit(); }
  static bool IsEditor() { return ApplicationStateService::IsEditor(); }
  static bool IsDevelopmentBuild() { return ApplicationStateService::IsDevelopmentBuild(); }
  static bool IsGuiBuild() { return ApplicationStateService::IsGuiBuild(); }
  static bool IsHeadlessBuild() { return ApplicationStateService::IsHeadlessBuild(); }

 private:
  class FocusRelay;
};

}  // namespace Brevon::Environment
