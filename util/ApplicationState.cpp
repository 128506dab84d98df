/*
 * Keeps the application state that the process consults and passes its focus changes on.
 * Installing another state swaps the pointer and raises ApplicationStateSet, on which the relay
 * leaves the old state and follows the new one. The shutdown flag is shared by all
 * IdeApplicationState objects.
 */
#include "util/ApplicationState.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/runtime/PerThread.h"

namespace Brevon::Environment {
namespace {

constexpr auto ApplicationStateIsNullMessage =
    "[ApplicationState] is null. Use [ApplicationStateService] to set a service.";

// Constant initialisation makes the flag usable by states built while other statics are still
// being initialised.
constinit std::atomic<bool> shutdownStarted = false;

struct Service {
  std::shared_ptr<IApplicationState> ApplicationState = std::make_shared<IdeApplicationState>();
  Platform::Event<IApplicationState*, IApplicationState*> ApplicationStateSet;
};

}  // namespace

IdeApplicationState::IdeApplicationState() {
  static std::once_flag watching;
  std::call_once(watching, [] { std::atexit([] { shutdownStarted = true; }); });
}

bool IdeApplicationState::IsQuitting() const { return shutdownStarted; }

void IdeApplicationState::Quit() {
  // Set before std::exit, because handlers run in reverse order of registration and some would
  // otherwise run before the one that sets it.
  shutdownStarted = true;
  std::exit(EXIT_SUCCESS);
}

void ApplicationStateService::UseApplicationState(const std::shared_ptr<IApplicationState>& applicationState) {
  auto& service = Platform::PerProcess<Service>();
  // Holding the previous state keeps it alive until the subscribers, which get bare pointers, have
  // returned.
  const auto previous = std::exchange(service.ApplicationState, applicationState);
  service.ApplicationStateSet.Raise(previous.get(), applicationState.get());
}

Platform::Event<IApplicationState*, IApplicationState*>& ApplicationStateService::ApplicationStateSet() {
  return Platform::PerProcess<Service>().ApplicationStateSet;
}

IApplicationState* ApplicationStateService::Installed() {
  return Platform::PerProcess<Service>().ApplicationState.get();
}

IApplicationState& ApplicationStateService::Required() {
  if (auto* const state = Installed()) return *state;
  throw std::runtime_error(ApplicationStateIsNullMessage);
}

class ApplicationState::FocusRelay {
 public:
  FocusRelay() {
    _onStateSet = ApplicationStateService::ApplicationStateSet().Subscribe(
        [this](IApplicationState*, IApplicationState* next) { Follow(next); });
    // The event reports only later changes, so the state already installed is followed here.
    Follow(ApplicationStateService::Installed());
  }

  IApplicationState::FocusChangeEvent FocusChanged;

 private:
  void Follow(IApplicationState* state) {
    // Precedes the null check so that installing null also ends the old subscription.
    _onFocusChanged.Reset();
    if (!state) return;
    _onFocusChanged = state->FocusChanged().Subscribe([this](bool isFocused) { FocusChanged.Raise(isFocused); });
  }

  // Declared after FocusChanged, so both subscriptions are destroyed before the event that their
  // callbacks raise.
  Platform::Subscription _onStateSet;
  Platform::Subscription _onFocusChanged;
};

IApplicationState::FocusChangeEvent& ApplicationState::FocusChanged() {
  return Platform::PerProcess<FocusRelay>().FocusChanged;
}

}  // namespace Brevon::Environment
