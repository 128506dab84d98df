/*
 * Plays the menu half of a scripted run: signing up, logging in and out, and handling friend
 * requests. Each step is a routine that waits for a state on screen, presses or types by control
 * name, then waits for the visible outcome. `_gaveUp` is the shared stop signal: after a wait that
 * later presses depend on, a step reads it and returns, so it does not go on pressing on the wrong
 * page. The steps that look a player up all go through `SearchFor`, and both answers to a request
 * go through `AnswerRequest`.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "demo/DemoPilot.h"
#include "demo/Readers.h"
#include "demo/UiDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/runtime/Text.h"
#include "screens/AvatarSet.h"
#include "screens/FriendsView.h"

namespace Mirabo::UI {

using namespace Readers;
using Platform::Routine;

namespace {

namespace FriendWords {
// Compared as a whole with the text of `FriendMessage`, so it has to match that wording exactly.
// If the wording differs, `AskToBeFriends` can still succeed, but only through the Sent and
// Friends lists.
constexpr std::string_view RequestSent = "Friend Request sent.";
}

// Matches the whole name, so "ann" is not found in a row that says "joanna". A container that does
// not exist has no rows and gives false.
bool Listed(std::string_view container, const std::string& username) {
  return std::ranges::count(UiDriver::Labels(container), username) > 0;
}

// An empty message means that no search has been answered yet, and the searching text means that
// one is still under way. Any other text counts as the answer, also one that reports no match.
bool Answered() {
  const std::string message = Shown("FriendMessage");
  return !message.empty() && message != FriendsView::Searching;
}

}  // namespace

// Only pauses after the press and does not check that the page opened. Steps that need a certain
// control on the page test or wait for it themselves.
Routine DemoPilot::Tab(std::string tab) {
  Press(tab, "opening " + tab);
  co_await Pause(1.5);
}

// The two waits must keep this order. Right after the press the old menu is still on screen, so
// waiting only for the menu would succeed before the restart had begun.
Routine DemoPilot::PassThroughBoot(std::string neverLeft) {
  co_await WaitFor(std::not_fn(OnTheMenu), neverLeft);
  co_await WaitFor(OnTheMenu, "the menu never came back");
}

Routine DemoPilot::SignUp(Arguments step) {
  const std::string& username = step.First;
  co_await WaitFor(OnTheMenu, "the menu never appeared");
  if (_gaveUp) co_return;
  co_await Tab("ProfileTab");
  Press("EditProfile", "opening edit profile");
  co_await Pause(1);
  co_await Enter("EditName", username, "typing the name " + username);
  co_await Pause(1);

  // Keeps the avatar within 1 to `AvatarSet::Count`: "0" becomes 1, a number that is too high
  // becomes the last avatar, and text that is no number becomes 1. The result names the control to
  // press, such as "Avatar1".
  const int number = std::clamp(Platform::ParseInteger(step.Second).value_or(1), 1, AvatarSet::Count);
  const std::string avatar = "Avatar" + std::to_string(number);
  Press("ThumbRing", "opening the avatars");
  co_await Pause(0.6);
  Press(avatar, "choosing " + avatar);
  co_await Pause(0.6);
  Press("Choose", "closing the avatars");
  co_await Pause(0.6);

  Press("Save", "saving the profile");
  // Ends on either outcome: the new name shows on the profile, or `EditMessage` holds something
  // other than the saving note. A refused name therefore finishes this step without giving up.
  co_await WaitFor([&] { return UiDriver::Text("Username") == username || Complained("EditMessage"); },
                   "the server never answered the new name");
}

// Starts from any of three states. With the login panel up it types at once, with `OpenLogin` on
// screen it opens the panel first, and with neither it logs out and waits for the menu to return
// before opening it.
Routine DemoPilot::LogIn(Arguments step) {
  co_await WaitFor(OnTheMenu, "the menu never appeared");
  if (_gaveUp) co_return;
  if (!UiDriver::IsShowing("LoginPanel")) {
    if (!UiDriver::IsShowing("OpenLogin")) co_await LogOut(step);
    if (_gaveUp) co_return;
    co_await Tab("ProfileTab");
    Press("OpenLogin", "opening the login page");
    co_await WaitFor(Showing("LoginPanel"), "the login window never appeared");
    if (_gaveUp) co_return;
  }
  co_await Enter("LoginName", step.First, "typing the name " + step.First);
  co_await Pause(1);
  Press("LogIn", "logging in");
  // A login that leaves the app on the menu fails here, because the first thing waited for is that
  // the menu goes away.
  co_await PassThroughBoot("the app never went back through Boot");
}

Routine DemoPilot::LogOut(Arguments) {
  co_await WaitFor(OnTheMenu, "there was no menu to log out of");
  if (_gaveUp) co_return;
  co_await Tab("ProfileTab");
  Press("LogOut", "logging out");
  co_await PassThroughBoot("the app never restarted");
}

// Either scene will do, so a script can carry on from the menu or from a game that is already
// open.
Routine DemoPilot::Resume(Arguments) {
  return WaitFor([] { return OnTheMenu() || InAGame(); }, "neither the menu nor a board appeared");
}

Routine DemoPilot::SearchFor(Arguments step) {
  co_await WaitFor(OnTheMenu, "there was no menu to search from");
  if (_gaveUp) co_return;
  co_await Tab("FriendsTab");
  // An empty box drops the last results and their message, so that only the answer to this search counts, also
  // when the text is the same as before.
  UiDriver::Type("SearchQuery", "");
  co_await Enter("SearchQuery", step.First, "typing the search " + step.First);
  co_await WaitFor(Answered, "the search never came back");
}

Routine DemoPilot::AskToBeFriends(Arguments step) {
  const std::string button = "Add:" + step.First;
  co_await SearchFor(step);
  // A result without an Add button ends the step quietly, with nothing pressed and no failure.
  // `CancelRequest` treats its own missing button as an error instead.
  if (_gaveUp || !UiDriver::IsShowing(button)) co_return;
  co_await Pause(1);
  Press(button, "asking " + step.First);
  // A quick answer from the other phone can replace the server's word before a frame has shown it; the request
  // went through all the same when the name has moved to the sent requests or the friends.
  const auto sent = [&username = step.First] {
    return Shown("FriendMessage") == FriendWords::RequestSent || Listed("Sent", username) ||
           Listed("Friends", username);
  };
  co_await WaitFor(sent, "the server never said the request was sent");
}

Routine DemoPilot::CancelRequest(Arguments step) {
  const std::string button = "Cancel:" + step.First;
  co_await SearchFor(step);
  if (_gaveUp) co_return;
  if (!UiDriver::IsShowing(button)) co_return GiveUp("there was no request to " + step.First + " to cancel");
  co_await Pause(1);
  Press(button, "cancelling the request to " + step.First);
  co_await Pause(1.5);
  // The server's answer rebuilds the lists and sets the page's message; a search that began before it would take that
  // message for its own answer.
  co_await WaitUpTo(TimeoutSeconds, [&] { return !Listed("Sent", step.First) && !UiDriver::IsShowing(button); });
}

// `button` is both the first half of the control's name, as in "Confirm:ann", and the choice of
// outcome to wait for. The strings are taken by value because the conditions below refer to them
// long after the caller's expression has ended.
Routine DemoPilot::AnswerRequest(std::string button, std::string username) {
  const std::string rowButton = button + ":" + username;
  co_await WaitFor(OnTheMenu, "there was no menu to answer a request on");
  if (_gaveUp) co_return;
  co_await Tab("FriendsTab");
  co_await WaitForTheOtherPhone(Showing(rowButton), "no request from " + username + " ever arrived");
  if (_gaveUp) co_return;
  co_await Pause(1);
  Press(rowButton, Platform::ToLowerCase(button) + "ing " + username);

  // `Friends()` is one line of text such as "ann (online), bob (offline)", which is why the name
  // is looked for inside it. It is built afresh at each call, so the wait sees changes to the
  // list.
  const auto isFriend = [&] { return Contains(Friends(), username); };
  if (button == "Confirm") {
    co_await WaitFor(isFriend, "the friend list never gained " + username);
  } else {
    co_await WaitFor(std::not_fn(isFriend), "the deleted request still made a friend of " + username);
    // Not a friend before either: the answer has come when the request's row has gone.
    if (!_gaveUp) co_await WaitUpTo(TimeoutSeconds, std::not_fn(Showing(rowButton)));
  }
}

Routine DemoPilot::ConfirmRequest(Arguments step) { return AnswerRequest("Confirm", step.First); }
Routine DemoPilot::DeleteRequest(Arguments step) { return AnswerRequest("Delete", step.First); }

// Opens no tab and presses nothing. The name counts only while its row in the Sent list is active.
Routine DemoPilot::WaitForSent(Arguments step) {
  co_await WaitFor([&] { return Listed("Sent", step.First); },
                   "the request to " + step.First + " never showed under Requests Sent");
}

Routine DemoPilot::WaitForFriend(Arguments step) {
  co_await WaitForTheOtherPhone([&] { return Contains(Friends(), step.First); },
                                "the friend list never gained " + step.First);
}

// Searches again and again until the player can be added, for a name that the first search may not
// find. The deadline is tested only between searches, so the last one may run past it.
Routine DemoPilot::WaitForPlayer(Arguments step) {
  co_await WaitFor(OnTheMenu, "there was no menu to search from");
  if (_gaveUp) co_return;
  co_await Tab("FriendsTab");
  const double deadline = Time().Real() + TimeoutSeconds;
  while (Time().Real() < deadline) {
    co_await SearchFor(step);
    // A search that failed has already given its own reason, so returning here keeps the message
    // below from being reported on top of it.
    if (_gaveUp || UiDriver::IsShowing("Add:" + step.First)) co_return;
    co_await Pause(1);
  }
  GiveUp(step.First + " never turned up in a search");
}

// The Play button on the friend's row is taken as the sign of being online. Nothing is pressed on
// it.
Routine DemoPilot::WaitForOnline(Arguments step) {
  co_await WaitFor(OnTheMenu, "there was no menu to wait on");
  if (_gaveUp) co_return;
  co_await Tab("FriendsTab");
  co_await WaitFor(Showing("Play:" + step.First), step.First + " never came online");
}

Routine DemoPilot::WaitForInvitable(Arguments step) {
  return WaitForTheOtherPhone(Showing("Play:" + step.First),
                              "the row for " + step.First + " never offered a game again");
}

Routine DemoPilot::OpenTab(Arguments step) { return Tab(step.First); }

Routine DemoPilot::Scroll(Arguments step) {
  constexpr double ScrollSeconds = 3;
  const Node* node = GetEngine().Find(step.First);
  const Platform::Handle<Platform::ScrollView> view = node ? node->Get<Platform::ScrollView>() : nullptr;
  if (!view) co_return GiveUp("nothing on screen scrolls by the name " + step.First);

  // `view` is tested again after every frame, because the list can disappear while the routine is
  // suspended.
  for (double t = 0; view && t < ScrollSeconds; t += Time().Delta()) {
    // Follows half a sine wave down and back: 1 at the start, 0.75 after half a second, 0.5 at 1.5
    // seconds, and close to 1 again as the three seconds run out.
    view->SetPosition(static_cast<float>(1 - 0.5 * std::sin(std::numbers::pi * t / ScrollSeconds)));
    co_await Platform::NextFrame();
  }
  // The loop's last frame falls a little short of three seconds, which leaves the position just
  // under 1. This sets it to exactly 1.
  if (view) view->SetPosition(1);
}

Routine DemoPilot::Idle(Arguments step) { co_await Platform::Seconds(Platform::ParseReal(step.First).value_or(1)); }

// Text that is no number leaves the pace as it was.
Routine DemoPilot::SetPace(Arguments step) {
  StepSeconds = Platform::ParseReal(step.First).value_or(StepSeconds);
  co_return;
}

}  // namespace Mirabo::UI
