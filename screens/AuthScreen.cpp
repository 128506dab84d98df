/*
 * Tries the ways of signing in, one connection at a time, until an answer passes and the menu
 * opens. Connect starts an attempt and a timer; the authenticator's answer, a stopped connection
 * or the timer ends it, and OnAnswer or Fail decides what follows. Pauses between steps are
 * routines, which Retry and GoOffline stop before they act. `_intent` keeps the kind of attempt,
 * so that it can be repeated.
 */
#include "screens/AuthScreen.h"

#include <fmt/core.h>

#include "game/core/ServerAddress.h"
#include "online/LocalCredentials.h"
#include "online/MiraboAuthenticator.h"
#include "platform/engine/Engine.h"
#include "platform/net/StockTransport.h"
#include "screens/AvatarSet.h"
#include "screens/Scenes.h"
#include "screens/Session.h"

namespace Mirabo::UI {
namespace {

using Net::AuthIntent;
using Net::ClientSession;
using Net::MiraboAuthenticator;
using Platform::NetworkManager;
namespace LocalCredentials = Net::LocalCredentials;

constexpr double FallBackAfter = 0.3;
constexpr float StockTimeoutSeconds = 30;

const char* NameOf(AuthIntent intent) {
  switch (intent) {
    case AuthIntent::LogIn: return "LogIn";
    case AuthIntent::SignUp: return "SignUp";
    default: return "ResumeSession";
  }
}

// The parameters are taken by value because the coroutine keeps them in its frame across the wait;
// references could dangle by then.
Routine After(double seconds, std::function<void()> action) {
  co_await Platform::Seconds(seconds);
  action();
}

}  // namespace

void AuthScreen::OnCreated() {
  _parts.BusyPanel->SetActive(true);
  _parts.Toast->SetActive(false);
  Say({});
}

void AuthScreen::OnStart() {
  Keep(MiraboAuthenticator::Instance()->OnClientResponse.Subscribe([this](const auto& answer) { OnAnswer(answer); }));
  Keep(NetworkManager::MainClient()->StateChanged.Subscribe([this](Platform::LocalState state) {
    // A stop counts as a failure only while an answer is awaited. Fail and OnAnswer end the wait
    // first, so stopping on purpose does not land here.
    if (state == Platform::LocalState::Stopped && _waitingForAnswer.Running()) {
      Fail("Could not sign in. Trying again...");
    }
  }));
  _busySince = Time().Now();

  // Read before the exchange empties the name. Emptying it makes the next start use the stored
  // identity again.
  _forThePlayer = !LogInAs.empty();
  _forThePlayer ? LogIn(std::exchange(LogInAs, {})) : Begin();
}

void AuthScreen::Retry() {
  // Otherwise a retry already scheduled by Fail would connect a second time.
  StopRoutines();
  _parts.Toast->SetActive(false);
  Connect(_intent);
}

void AuthScreen::GoOffline() {
  StopRoutines();
  StopConnection();
  const std::string stored = LocalCredentials::Username();
  ClientSession::SetOffline(stored.empty() ? "Guest" : stored, LocalCredentials::AvatarId());
  GetEngine().LoadScene(Scenes::Menu);
}

void AuthScreen::Begin() {
  LocalCredentials::HasSession() ? Connect(AuthIntent::ResumeSession) : LogInOrGuest(LocalCredentials::Username());
}

void AuthScreen::LogInOrGuest(std::string username) { username.empty() ? Guest() : LogIn(std::move(username)); }

void AuthScreen::LogIn(std::string username) {
  MiraboAuthenticator::Instance()->PendingUsername = std::move(username);
  Connect(AuthIntent::LogIn);
}

void AuthScreen::Guest() {
  auto& authenticator = *MiraboAuthenticator::Instance();
  authenticator.PendingUsername = "";
  authenticator.PendingAvatarId = GetEngine().Random().Integer(0, AvatarSet::Count - 1);
  Connect(AuthIntent::SignUp);
}

void AuthScreen::Connect(AuthIntent intent) {
  _intent = MiraboAuthenticator::Instance()->Intent = intent;
  Say("Signing in...");

  auto& network = *NetworkManager::Main();
  network.Client().StopConnection();
  // Only this transport has the timeout set. Its 30 seconds exceed the default answer timeout of
  // 8, so the timer below normally speaks first.
  if (auto* stock = dynamic_cast<Platform::StockTransport*>(&network.GetTransport())) {
    stock->SetTimeoutSeconds(StockTimeoutSeconds, Platform::Role::Client);
  }

  const std::string address = Core::ServerAddress::Current();
  Platform::Log::Info(fmt::format("[Mirabo] connecting to {}:{} to {}", address, _parts.Port, NameOf(intent)));
  // No timer is started on this path; Fail schedules the next attempt itself.
  if (!network.Client().StartConnection(address, _parts.Port)) return Fail("Could not reach the server.");
  _waitingForAnswer = Later([this] { Fail("The server is not answering. Trying again..."); }, _parts.AnswerTimeout);
}

void AuthScreen::Fail(std::string_view reason) {
  // The wait ends first, or our own stop would count as a second failure.
  _waitingForAnswer.Stop();
  StopConnection();
  Platform::Log::Info(fmt::format("[Mirabo] {}", reason.empty() ? "Something went wrong." : reason));
  Say({});
  _parts.Toast->SetActive(true);
  // Repeats the same intent, so a lost connection does not cost the player the stored identity.
  Later([this] { Connect(_intent); }, RetryAfter);
}

void AuthScreen::OnAnswer(const Net::AuthResponseBroadcast& answer) {
  _waitingForAnswer.Stop();
  if (!answer.Passed) return OnRefused(answer.Reason.value_or(""));

  ClientSession::Set(answer);
  _parts.Toast->SetActive(false);
  const auto openMenu = [this] { GetEngine().LoadScene(Scenes::Menu); };
  // Counted from the start of the screen, not from this attempt: with a minimum of 1 second and an
  // answer after 0.4, the menu opens 0.6 seconds later.
  const double stillBusy = _busySince + _parts.BusyAtLeast - Time().Now();
  if (stillBusy <= 0) return openMenu();
  Later(openMenu, stillBusy);
}

// A refused resume goes on to the stored name, or to a guest if there is none. A refused log-in
// goes on to a guest, and a refused sign-up shows the reason and is tried again.
void AuthScreen::OnRefused(const std::string& reason) {
  StopConnection();
  if (_intent == AuthIntent::ResumeSession) {
    Later([this, stored = LocalCredentials::Username()] { LogInOrGuest(stored); }, FallBackAfter);
  } else if (_intent == AuthIntent::SignUp) {
    Say(reason);
    Later([this] { Connect(_intent); }, RetryAfter);
  } else if (std::exchange(_forThePlayer, false)) {
    // The flag is already cleared, so if the stored name is refused in turn, the next step is a
    // guest and not this branch again.
    ClientSession::Notice = reason;
    Later([this] { Begin(); }, FallBackAfter);
  } else {
    Later([this] { Guest(); }, FallBackAfter);
  }
}

void AuthScreen::Say(std::string_view text) { _parts.Message->SetText(text); }

RoutineHandle AuthScreen::Later(std::function<void()> next, double seconds) {
  return StartRoutine(After(seconds, std::move(next)));
}

}  // namespace Mirabo::UI
