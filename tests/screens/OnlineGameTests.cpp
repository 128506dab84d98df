/*
 * Plays matches between the phone and a second player, bob, through the test's server. Either of
 * them may be White, so the tests ask the board which side the phone has and act for White through
 * the screen or through bob's match. A special start position or fixed dice must be set before the
 * match starts. What one side does takes frames to reach the other, so a wait stands between an
 * act and the check of its effect.
 */
#include "platform/engine/ui/TextLines.h"
#include "screens/GameScreen.h"
#include "tests/screens/ScreenFixture.h"

namespace Mirabo::UI {
namespace {

using Game::Side;
using testing::HasSubstr;

class OnlineGame : public ScreenFixture {
 protected:
  /// White is two checkers from the end, with a 2 and a 1 to play.
  static constexpr const char* NearlyOver = "-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2|0,0|13,13|W||0";
  /// White is on the bar, with every point it could enter on held.
  static constexpr const char* ShutOut = "-2,-2,-2,-2,-2,-2,0,0,0,0,0,0,14,0,0,0,0,0,0,0,0,0,0,-3|1,0|0,0|W||0";

  /// The phone invites bob from the friends page, and he accepts.
  void InviteBob(Peer& bob) {
    // Clears out earlier invitations, so that the wait below ends on the new one.
    bob.Inbox<Net::PlayInviteBroadcast>().clear();
    EXPECT_TRUE(Press("Play:bob"));
    EXPECT_TRUE(RunUntil([&] { return !bob.Inbox<Net::PlayInviteBroadcast>().empty(); }, 1));
    bob.Send(Net::AnswerPlayInviteBroadcast{Me(), true});
  }

  /// The phone invites bob, who accepts; both boards are up.
  Peer& StartMatch() {
    StartSignedIn();
    Peer& bob = NewFriend("bob");
    InviteBob(bob);
    // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(RunUntil([&] { return !bob.Inbox<Net::MatchStartingBroadcast>().empty(); }, 1));
    bob.Send(Net::ReadyForMatchBroadcast{});
    // The scene can be up before the match or its state has arrived, and bob's side has a match of
    // its own; the tests may use them all once this holds.
    EXPECT_TRUE(RunUntil([&] { return Scene() == "Game" && Match() && Match()->TryReadState() && bob.Match(); }, 2));
    Step();
    return bob;
  }

  /// Plays White's two moves, on whichever side White is.
  void WinAsWhite(Peer& bob) {
    if (Board()->Mine() == Side::White) {
      ASSERT_TRUE(RunUntil([&] { return Board()->MyTurn(); }, 3));
      PlayOneMove();
      PlayOneMove();
    } else {
      // Both checkers stand on point 23, so the 1 bears one off and the 2 the other. The frames in
      // between give the first move time to arrive.
      bob.Match()->Move(23, 1);
      Run(0.1);
      bob.Match()->Move(23, 2);
    }
    ASSERT_TRUE(RunUntil([&] { return Match()->Winner().has_value(); }, 2));
  }
};

TEST_F(OnlineGame, WhatTheOtherPlayerSaysIsShownAsTypedAndStillFound) {
  Peer& bob = StartMatch();
  EXPECT_EQ(Text("Title"), Me() + "  VS  bob");
  bob.Match()->Say("fine\n<align=right>I resign");
  bob.Match()->Say("1 <b>2</b>");
  ASSERT_TRUE(RunUntil([&] { return Match()->Chat().size() == 2; }, 2));
  Step();

  // The autopilot's Heard reads the log's text.
  EXPECT_THAT(Text("ChatLog"), HasSubstr("<align=right>I resign"));
  EXPECT_THAT(Text("ChatLog"), HasSubstr("1 <b>2</b>"));

  // Two lines, both the other player's, each as it was typed.
  std::vector<Platform::DrawItem> lines;
  for (const auto& item : Rig().Drawn<Platform::DrawText>()) {
    const auto& text = std::get<Platform::DrawText>(item.What).Text;
    if (text.find("resign") != std::string::npos || text.find("<b>") != std::string::npos) lines.push_back(item);
  }
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(std::get<Platform::DrawText>(lines[0].What).Text, "fine <align=right>I resign");
  EXPECT_EQ(std::get<Platform::DrawText>(lines[1].What).Text, "1 <b>2</b>");
  for (const auto& line : lines) EXPECT_EQ(std::get<Platform::DrawText>(line.What).Align, Platform::Alignment::Start);
  EXPECT_LT(lines[0].Box.X, Ui().PixelOf(*Find("ChatLog")).X) << "on the left, where the other player's words go";

  // The bubbles take the words as they are too.
  Tap("ChatHole");
  EXPECT_EQ(Find("ChatWindow")->Descendant("Lines")->Children().size(), 2U);
}

TEST_F(OnlineGame, LinesThatArriveOnceTheChatIsFullAreStillCountedAndBubbled) {
  // White cannot move from this position, so no checker has to be played before Done passes the
  // turn on.
  MatchController::StartPosition = ShutOut;
  Peer& bob = StartMatch();
  const auto full = MatchController::ChatLines;
  // Each side says half, so the log is filled to ChatLines and the badge counts bob's half.
  for (std::size_t line = 0; line < full / 2; ++line) {
    Match()->Say("mine " + std::to_string(line));
    bob.Match()->Say("theirs " + std::to_string(line));
  }
  ASSERT_TRUE(RunUntil([&] { return Match()->Chat().size() == full; }, 2));
  Step();
  EXPECT_EQ(Find("Unread")->GetBelow<Label>()->Text(), std::to_string(full / 2));
  Tap("ChatHole");
  EXPECT_FALSE(Showing("Unread"));
  ASSERT_TRUE(Press("ChatScrim"));

  // A new turn, so that each side may say more.
  const std::string before = Match()->State();
  if (Board()->Mine() == Side::White) {
    ASSERT_TRUE(Press("Done"));
  } else {
    bob.Match()->Done();
  }
  ASSERT_TRUE(RunUntil([&] { return Match()->State() != before; }, 1));
  bob.Match()->Say("late 1");
  bob.Match()->Say("late 2");
  ASSERT_TRUE(RunUntil([&] { return Match()->Chat().back().ends_with("late 2"); }, 1));
  Step();
  // The log is as long as it was before the new lines came, so its length cannot tell how many are
  // unread; the badge must say 2 all the same.
  ASSERT_EQ(Match()->Chat().size(), full) << "the oldest lines made room";
  ASSERT_TRUE(Showing("Unread"));
  EXPECT_EQ(Find("Unread")->GetBelow<Label>()->Text(), "2");

  Tap("ChatHole");
  const auto bubbles = Find("ChatWindow")->Descendant("Lines")->Children();
  ASSERT_EQ(bubbles.size(), full);
  EXPECT_EQ(bubbles.front()->GetBelow<Label>()->Text(), Match()->Chat().front().substr(1));
  EXPECT_EQ(bubbles.back()->GetBelow<Label>()->Text(), "late 2");
}

TEST_F(OnlineGame, ARematchWaitsForTheOtherPlayerAndIsNotOfferedOnceTheyLeave) {
  MatchController::StartPosition = NearlyOver;
  MatchController::FixedDice = "2,1";
  Peer& bob = StartMatch();
  const bool white = Board()->Mine() == Side::White;
  EXPECT_EQ(Find("Board")->Rotation(), white ? 180 : 0);
  WinAsWhite(bob);
  ASSERT_TRUE(RunUntil([&] { return Showing("GameOver"); }, 3));
  EXPECT_EQ(Text("OverTitle"), white ? "You win" : "You lose");
  const std::string winner = white ? Me() : "bob";

  ASSERT_TRUE(Press("Rematch"));
  EXPECT_FALSE(Showing("Rematch"));
  EXPECT_EQ(Text("OverNote"), GameScreen::Asked);
  EXPECT_EQ(Text("Status"), winner + " wins - " + GameScreen::Asked);

  bob.Send(Net::RematchBroadcast{});
  const MatchController* first = Match();
  // There may be no match for a while between the two, and a new one may have no state to read
  // yet, so all three are asked.
  ASSERT_TRUE(RunUntil([&] { return Match() && Match() != first && Match()->TryReadState(); }, 2));
  Step();
  EXPECT_FALSE(Showing("GameOver"));

  WinAsWhite(bob);
  bob.Leave();
  ASSERT_TRUE(RunUntil([&] { return Showing("GameOver"); }, 4));
  Run(0.1);
  EXPECT_FALSE(Showing("Rematch"));
  EXPECT_EQ(Text("OverNote"), GameScreen::Gone);
  ASSERT_TRUE(Press("BackToMenu"));
  Step();
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(OnlineGame, AMatchCalledOffIsOverWithTheServersWordsOrWithTheOtherPlayerGone) {
  // The phone's connection as the server sees it, taken from its ready message and used further
  // down to send to the phone as the server. It is declared before the subscription that writes to
  // it, and so outlives it.
  std::optional<Platform::Connection> phone;
  const auto ready = ServerNetwork().Subscribe<Net::ReadyForMatchBroadcast>(
      [&](const Platform::Connection& from, const auto&) { phone = from; });
  StartSignedIn();
  Peer& bob = NewFriend("bob");
  const auto meetAtTheBoard = [&] {
    // Emptied so that the second meeting waits for a new ready message.
    phone.reset();
    InviteBob(bob);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game" && phone; }, 2));
  };

  // bob leaves before he is ready, and the server calls the match off.
  meetAtTheBoard();
  bob.Send(Net::LeaveMatchBroadcast{});
  Run(2);
  // The panel comes up between 2 and 3 seconds after bob has gone, and its note is the server's.
  EXPECT_FALSE(Showing("GameOver"));
  ASSERT_TRUE(RunUntil([&] { return Showing("GameOver"); }, 1));
  EXPECT_EQ(Text("OverTitle"), "Game over");
  EXPECT_EQ(Text("OverNote"), "bob left.");
  EXPECT_FALSE(Showing("Rematch"));
  ASSERT_TRUE(Press("BackToMenu"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }, 1));
  ASSERT_TRUE(Press("FriendsTab"));
  ASSERT_TRUE(RunUntil([&] { return Showing("Play:bob"); }, 2));

  // Called off without a word.
  meetAtTheBoard();
  // With empty words from the server the screen falls back on its own note.
  ServerNetwork().Send(*phone, Net::MatchOffBroadcast{""});
  ASSERT_TRUE(RunUntil([&] { return Showing("GameOver"); }, 3));
  EXPECT_EQ(Text("OverTitle"), "Game over");
  EXPECT_EQ(Text("OverNote"), GameScreen::Gone);
  EXPECT_FALSE(Showing("Rematch"));
}

}  // namespace
}  // namespace Mirabo::UI
