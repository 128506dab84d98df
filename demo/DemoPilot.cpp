/*
 * Splits a script into steps, finds the method for each keyword and runs the steps one after
 * another as coroutines that yield to the frame loop while they wait. Failure travels through
 * shared state, not exceptions: GiveUp sets a flag and the result, the current step may still run
 * to its end, and Run checks the flag before it starts the next. If no step failed, Settle reads
 * the result off the screens.
 */
#include "demo/DemoPilot.h"

#include <algorithm>
#include <map>
#include <set>

#include "demo/Readers.h"
#include "demo/UiDriver.h"
#include "game/match/MatchController.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Text.h"
#include "screens/FriendsView.h"

namespace Mirabo::UI {

using namespace Readers;
using Platform::Routine;

namespace {

// The steps that SprintSetup speeds up. Perform looks them up in lower case, and a keyword left
// out here keeps the full pauses.
const std::set<std::string_view> SetupSteps = {
    "signup", "login",  "logout",    "resume",      "search",      "friend",      "confirm",
    "delete", "cancel", "wait-sent", "wait-friend", "wait-player", "wait-online", "wait-invitable"};

std::string MenuSummary() {
  // A refusal hides the rest of the summary. On the login panel any message counts as one, while
  // the edit panel's message must also pass Complained.
  if (UiDriver::IsShowing("LoginPanel") && !Shown("LoginMessage").empty()) return "refused: " + Shown("LoginMessage");
  if (UiDriver::IsShowing("EditPanel") && Complained("EditMessage")) return "refused: " + Shown("EditMessage");

  std::string summary = "signed in as " + Shown("Username");
  const auto add = [&](std::string_view lead, const std::string& text) {
    if (!text.empty()) summary.append(lead).append(text);
  };
  add(" - friends: ", Friends());
  add(" - ", Shown("FriendMessage"));
  add(" - ", Shown("GameStatus"));
  return summary;
}

}  // namespace

std::string DemoPilot::ReadDemoArgument(std::span<const std::string> arguments) {
  // Looks at neighbouring pairs, so a "-demo" at the very end has no partner and is not found.
  // From "-demo", " ", "-demo", " play-alone " the first pair fails for its blank value and the
  // third gives "play-alone".
  const auto option = std::ranges::adjacent_find(arguments, [](const std::string& name, const std::string& value) {
    return name == "-demo" && !Platform::IsBlank(value);
  });
  return option == arguments.end() ? "" : std::string(Platform::Trim(option[1]));
}

DemoPilot::Action DemoPilot::ActionOf(std::string_view keyword) {
  static const std::map<std::string_view, Action> actions = {
      {"signup", &DemoPilot::SignUp},
      {"login", &DemoPilot::LogIn},
      {"logout", &DemoPilot::LogOut},
      {"resume", &DemoPilot::Resume},
      {"search", &DemoPilot::SearchFor},
      {"friend", &DemoPilot::AskToBeFriends},
      {"confirm", &DemoPilot::ConfirmRequest},
      {"delete", &DemoPilot::DeleteRequest},
      {"cancel", &DemoPilot::CancelRequest},
      {"cancel-invite", &DemoPilot::TakeBackInvite},
      {"no-invite", &DemoPilot::NoInvite},
      {"wait-sent", &DemoPilot::WaitForSent},
      {"wait-friend", &DemoPilot::WaitForFriend},
      {"wait-player", &DemoPilot::WaitForPlayer},
      {"wait-online", &DemoPilot::WaitForOnline},
      {"wait-invitable", &DemoPilot::WaitForInvitable},
      {"wait-invite", &DemoPilot::WaitForInvite},
      {"play", &DemoPilot::InviteToPlay},
      {"play-alone", &DemoPilot::PlayAlone},
      {"accept-game", &DemoPilot::AcceptInvite},
      {"decline-game", &DemoPilot::DeclineInvite},
      {"wait-game", &DemoPilot::WaitForGame},
      {"wait-notice", &DemoPilot::WaitForNotice},
      {"wait-board", &DemoPilot::WaitForBoard},
      {"wait-status", &DemoPilot::WaitForStatus},
      {"wait-bar", &DemoPilot::WaitForBar},
      {"play-turn", &DemoPilot::PlayTurn},
      {"play-move", &DemoPilot::PlayOne},
      {"undo", &DemoPilot::UndoMove},
      {"done", &DemoPilot::DoneTurn},
      {"die", &DemoPilot::PutOnTop},
      {"play-game", &DemoPilot::PlayGame},
      {"leave-game", &DemoPilot::LeaveGame},
      {"wait-over", &DemoPilot::WaitForTheEnd},
      {"rematch", &DemoPilot::Rematch},
      {"wait-record", &DemoPilot::WaitForRecord},
      {"ask-rematch", &DemoPilot::AskRematch},
      {"wait-next", &DemoPilot::WaitForTheNextGame},
      {"no-rematch", &DemoPilot::NoRematch},
      {"say", &DemoPilot::SayIt},
      {"wait-lit", &DemoPilot::WaitForLit},
      {"no-lit", &DemoPilot::NoLit},
      {"tap-chat", &DemoPilot::TapChat},
      {"tap-away", &DemoPilot::TapAway},
      {"tap-band", &DemoPilot::TapBand},
      {"close-chat", &DemoPilot::CloseChat},
      {"dice", &DemoPilot::CountDice},
      {"wait-chat", &DemoPilot::WaitForChat},
      {"no-chat", &DemoPilot::NoChat},
      {"wait-said", &DemoPilot::WaitForSaid},
      {"no-said", &DemoPilot::NoneSaid},
      {"wait", &DemoPilot::Idle},
      {"tab", &DemoPilot::OpenTab},
      {"scroll", &DemoPilot::Scroll},
      {"no-board", &DemoPilot::NoBoard},
      {"pace", &DemoPilot::SetPace},
  };
  const auto found = actions.find(keyword);
  // Null tells Perform that the keyword is unknown, which it reports as a failed step.
  return found == actions.end() ? nullptr : found->second;
}

// The script is taken by value because the steps are views into it, and the coroutine must keep
// the text alive while it is suspended.
Routine DemoPilot::Run(std::string script) {
  _result.reset();
  _gaveUp = false;
  for (const std::string_view step : Platform::Split(script, ';')) {
    co_await Perform(std::string(Platform::Trim(step)));
    // Leaves before Settle, which would replace the reason for the failure with a summary.
    if (_gaveUp) co_return;
  }
  co_await Settle();
}

Routine DemoPilot::Perform(std::string step) {
  auto parts = Platform::Split(step, ':');
  // Guarantees three parts: "wait:5" leaves the second argument empty, and "say:a:b:c" loses its
  // "c", so an argument cannot contain a colon.
  parts.resize(3);
  const std::string keyword = Platform::ToLowerCase(parts[0]);
  const Arguments arguments{std::string(parts[1]), std::string(parts[2])};

  // Set before the first pause, which already depends on it. With StepSeconds at 1.5, a sprinted
  // step pauses for 0.15 s instead. The value stays until the next step, so Settle pauses at the
  // last step's pace.
  _dwell = SprintSetup && SetupSteps.contains(keyword) ? 0.1 : 1;
  Say("step " + step);
  co_await Pause(1);
  if (const Action action = ActionOf(keyword)) {
    co_await (this->*action)(arguments);
  } else {
    GiveUp("don't know the step '" + step + "'");
  }
}

// The waits here only give the screens time to fill. Running out of time is no failure: a game
// whose board has not arrived is reported by the opponent alone.
Routine DemoPilot::Settle() {
  co_await Pause(1);
  if (InAGame()) {
    co_await WaitUpTo(15, Game::MatchController::Current);
    co_await WaitUpTo(5, BoardArrived);
    _result = BoardArrived() ? Opponent() + " - " + Status() : Opponent();
    co_return;
  }
  if (OnTheMenu()) co_await WaitUpTo(5, [] { return Shown("FriendsNote") != FriendsView::Loading; });
  // Asked again, because the scene may have changed during the wait.
  _result = OnTheMenu() ? MenuSummary() : "still on the loading screen - " + Shown("Message") + Shown("ToastText");
}

Routine DemoPilot::Pause(double share) {
  if (StepSeconds > 0) co_await Platform::Seconds(StepSeconds * share * _dwell);
}

// The condition is tested before the first yield, so one that already holds costs no frame. A
// timeout is not reported; the caller has to test the condition again.
Routine DemoPilot::WaitUpTo(double seconds, Condition condition) {
  const double deadline = Time().Real() + seconds;
  while (!condition() && Time().Real() < deadline) co_await Platform::NextFrame();
}

Routine DemoPilot::WaitOrGiveUp(double seconds, Condition condition, Complaint complaint) {
  co_await WaitUpTo(seconds, condition);
  // The complaint is put together only now, so it can describe the screen as it is when the time
  // has run out.
  if (!condition()) GiveUp(complaint());
}

Routine DemoPilot::WaitFor(Condition condition, Complaint complaint) {
  return WaitOrGiveUp(TimeoutSeconds, std::move(condition), std::move(complaint));
}

Routine DemoPilot::WaitFor(Condition condition, std::string whatWentWrong) {
  // The text moves into the closure, which then owns it for as long as the wait lasts.
  return WaitFor(std::move(condition), [text = std::move(whatWentWrong)] { return text; });
}

Routine DemoPilot::WaitForTheOtherPhone(Condition condition, Complaint complaint) {
  return WaitOrGiveUp(OtherPhoneSeconds, std::move(condition), std::move(complaint));
}

Routine DemoPilot::WaitForTheOtherPhone(Condition condition, std::string whatWentWrong) {
  return WaitForTheOtherPhone(std::move(condition), [text = std::move(whatWentWrong)] { return text; });
}

// The reverse of a wait: success takes the full time, since the condition must stay false in each
// frame until the deadline. With 0 seconds it is not tested at all.
Routine DemoPilot::Forbid(double seconds, Condition condition, std::string whatWentWrong) {
  const double deadline = Time().Real() + seconds;
  while (Time().Real() < deadline) {
    if (condition()) co_return GiveUp(whatWentWrong);
    co_await Platform::NextFrame();
  }
}

DemoPilot::Condition DemoPilot::Showing(std::string objectName) {
  // Owns a copy of the name, because the condition is called again frames after this function has
  // returned.
  return [name = std::move(objectName)] { return UiDriver::IsShowing(name); };
}

void DemoPilot::Step(const std::string& what, const std::function<bool()>& action) {
  Say(what);
  // GiveUp does not interrupt the caller: the rest of the step still runs, and Run stops after it.
  if (!action()) GiveUp("nothing on screen answers to that - " + what);
}

void DemoPilot::Press(const std::string& objectName, const std::string& what) {
  Step(what, [&] { return UiDriver::Click(objectName); });
}

Routine DemoPilot::Enter(std::string fieldName, std::string text, std::string what) {
  Step(what, [&] { return UiDriver::Type(fieldName, text); });
  // Even with the pauses off, the screen needs a frame to show the controls that the text brings up.
  co_await Platform::NextFrame();
}

void DemoPilot::Say(const std::string& line) { Platform::Log::Info("demo: " + line); }

void DemoPilot::GiveUp(const std::string& whatWentWrong) {
  _gaveUp = true;
  // A later reason replaces an earlier one from the same step, so a failed wait after a failed
  // press has the last word.
  _result = std::string(FailurePrefix) + whatWentWrong;
}

}  // namespace Mirabo::UI
