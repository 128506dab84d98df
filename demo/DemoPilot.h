#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace Mirabo::UI {

/// Plays a script through the real screens, as a player's finger would, and leaves a one-line result.
///
/// A script is steps separated by ';', and a step a keyword and its arguments separated by ':'. A run spans scene
/// loads, so the pilot belongs on a persistent node. It serves one run at a time. Pauses are in game time; waits are
/// in real time, because they wait for the server and for other phones.
class DemoPilot final : public Platform::Component {
 public:
  using Routine = Platform::Routine;

  static constexpr std::string_view ResultPrefix = "DEMO RESULT: ";
  static constexpr std::string_view FailurePrefix = "gave up - ";
  static constexpr double TimeoutSeconds = 20;
  static constexpr double OtherPhoneSeconds = 90;

  /// The unit of every pause; 0 or less switches them off.
  double StepSeconds = 1.5;
  /// Shortens the pauses of the account and friends steps to a tenth.
  bool SprintSetup = false;

  /// The first argument after a "-demo" that is not blank, without the white space around it; else the empty text.
  static std::string ReadDemoArgument(std::span<const std::string> arguments);

  /// Ends after the first step that fails, or else with a summary of what the screens show.
  Routine Run(std::string script);

  /// Nothing until a run has failed or ended.
  const std::optional<std::string>& Result() const { return _result; }

 private:
  using Condition = std::function<bool()>;
  using Complaint = std::function<std::string()>;

  /// A step's second and third part, empty when absent.
  struct Arguments {
    std::string First;
    std::string Second;
  };
  using Action = Routine (DemoPilot::*)(Arguments);

  static Action ActionOf(std::string_view keyword);
  Routine Perform(std::string step);
  Routine Settle();

  Routine Pause(double share);
  Routine WaitUpTo(double seconds, Condition condition);
  Routine WaitOrGiveUp(double seconds, Condition condition, Complaint complaint);
  Routine WaitFor(Condition condition, Complaint complaint);
  Routine WaitFor(Condition condition, std::string whatWentWrong);
  Routine WaitForTheOtherPhone(Condition condition, Complaint complaint);
  Routine WaitForTheOtherPhone(Condition condition, std::string whatWentWrong);
  /// Fails as soon as the condition holds within the time.
  Routine Forbid(double seconds, Condition condition, std::string whatWentWrong);
  static Condition Showing(std::string objectName);

  /// A press that finds nothing is recorded, and the step goes on: a wait that then fails has the better words.
  void Step(const std::string& what, const std::function<bool()>& action);
  void Press(const std::string& objectName, const std::string& what);
  Routine Enter(std::string fieldName, std::string text, std::string what);
  static void Say(const std::string& line);
  void GiveUp(const std::string& whatWentWrong);

  // Accounts and friends.
  Routine SignUp(Arguments step);
  Routine LogIn(Arguments step);
  Routine LogOut(Arguments step);
  Routine Resume(Arguments step);
  Routine SearchFor(Arguments step);
  Routine AskToBeFriends(Arguments step);
  Routine CancelRequest(Arguments step);
  Routine ConfirmRequest(Arguments step);
  Routine DeleteRequest(Arguments step);
  Routine WaitForSent(Arguments step);
  Routine WaitForFriend(Arguments step);
  Routine WaitForPlayer(Arguments step);
  Routine WaitForOnline(Arguments step);
  Routine WaitForInvitable(Arguments step);
  Routine OpenTab(Arguments step);
  Routine Scroll(Arguments step);
  Routine Idle(Arguments step);
  Routine SetPace(Arguments step);
  Routine Tab(std::string tab);
  Routine PassThroughBoot(std::string neverLeft);
  Routine AnswerRequest(std::string button, std::string username);

  // Invitations and the flow of a match.
  Routine InviteToPlay(Arguments step);
  Routine TakeBackInvite(Arguments step);
  Routine WaitForInvite(Arguments step);
  Routine NoInvite(Arguments step);
  Routine AcceptInvite(Arguments step);
  Routine DeclineInvite(Arguments step);
  Routine PlayAlone(Arguments step);
  Routine WaitForGame(Arguments step);
  Routine WaitForNotice(Arguments step);
  Routine LeaveGame(Arguments step);
  Routine WaitForTheEnd(Arguments step);
  Routine AskRematch(Arguments step);
  Routine WaitForTheNextGame(Arguments step);
  Routine Rematch(Arguments step);
  Routine NoRematch(Arguments step);
  Routine WaitForRecord(Arguments step);
  Routine AnswerInvite(std::string button);
  Routine PressWhenOffered(std::string button, std::string what, std::string neverOffered);

  // The board and the chat.
  Routine WaitForBoard(Arguments step);
  Routine WaitForStatus(Arguments step);
  Routine WaitForBar(Arguments step);
  Routine WaitForLit(Arguments step);
  Routine NoLit(Arguments step);
  Routine CountDice(Arguments step);
  Routine NoBoard(Arguments step);
  Routine PlayTurn(Arguments step);
  Routine PlayOne(Arguments step);
  Routine UndoMove(Arguments step);
  Routine DoneTurn(Arguments step);
  Routine PutOnTop(Arguments step);
  Routine PlayGame(Arguments step);
  Routine SayIt(Arguments step);
  Routine WaitForSaid(Arguments step);
  Routine NoneSaid(Arguments step);
  Routine WaitForChat(Arguments step);
  Routine NoChat(Arguments step);
  Routine TapChat(Arguments step);
  Routine TapAway(Arguments step);
  Routine TapBand(Arguments step);
  Routine CloseChat(Arguments step);
  Routine WaitForChange(std::string before);
  Routine LetTheChatFollow();
  bool MoveOrGiveUp();

  std::optional<std::string> _result;
  bool _gaveUp = false;
  double _dwell = 1;
  std::string _beforeMove;
};

}  // namespace Mirabo::UI
