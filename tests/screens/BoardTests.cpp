/*
 * Tests the board from the plain comparison of two positions up to whole offline games against the
 * computer. The screen tests start a game from a position line and fixed dice, act through taps
 * and presses, let frames run, and then read the nodes and the match's state. A move changes the
 * match, and the rings, dice, buttons and sliding checkers are checked as following from it. Time
 * passes by stepped frames, so the lengths of rolls and pauses can be measured with Now.
 */
#include "platform/engine/ui/Button.h"
#include "screens/BoardCamera.h"
#include "screens/BoardChange.h"
#include "screens/GameScreen.h"
#include "screens/Slide.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/EngineFixture.h"

namespace Mirabo::UI {
namespace {

using Game::Board;
using Game::Side;

TEST(BoardChange, OnlyOneCheckerGoneFromOneSquareAndComeToAnotherIsASlide) {
  // Applies the moves to its own copy of the board, so the position passed in stays as it is for
  // the other cases. A move is a point and a die: {0, 3} takes a checker from point 0 to point 3.
  const auto played = [](Board board, Side side, std::initializer_list<Game::Move> moves) {
    for (const Game::Move move : moves) board.Apply(side, move);
    return board;
  };
  // White has two checkers on point 0 and one on 23; Black one on point 3.
  Board open = Board::Empty();
  open.Place(0, Side::White, 2);
  open.Place(23, Side::White, 1);
  open.Place(3, Side::Black, 1);
  const Board hit = played(open, Side::White, {{0, 3}});

  struct Case {
    const char* What;
    Board Before;
    Board After;
    // The comparison is made for one side at a time, so a hit is two cases: White's checker goes
    // from 0 to 3 and Black's from 3 to the bar.
    Side Mover;
    std::optional<CheckerMove> Slide;
  };
  // White moves up the points and bears off past 23. Playing 0 to 1 and then 1 to 3 leaves the
  // same difference as a single 3 and so is one slide, while two checkers that moved give none,
  // even from the same point.
  const Case cases[] = {
      {"a hit: the mover's checker", open, hit, Side::White, CheckerMove{0, 3, Side::White}},
      {"a hit: the hit checker", open, hit, Side::Black, CheckerMove{3, Board::Bar, Side::Black}},
      {"taken back: the mover's checker", hit, open, Side::White, CheckerMove{3, 0, Side::White}},
      {"taken back: the hit checker", hit, open, Side::Black, CheckerMove{Board::Bar, 3, Side::Black}},
      {"borne off", open, played(open, Side::White, {{23, 1}}), Side::White, CheckerMove{23, Board::Off, Side::White}},
      {"one checker twice", open, played(open, Side::White, {{0, 1}, {1, 2}}), Side::White,
       CheckerMove{0, 3, Side::White}},
      {"two checkers", open, played(open, Side::White, {{0, 1}, {23, 1}}), Side::White, std::nullopt},
      {"two from one point", open, played(open, Side::White, {{0, 1}, {0, 2}}), Side::White, std::nullopt},
      {"a new game", open, Board::Start(), Side::White, std::nullopt},
      {"nothing moved", open, open, Side::White, std::nullopt},
  };
  for (const auto& [what, before, after, mover, slide] : cases) {
    EXPECT_EQ(SingleMove(before, after, mover), slide) << what;
  }
}

TEST(BoardCamera, TheWholeBoardStaysInViewAndATallScreensRoomOpensBelowIt) {
  Testing::SteppedEngine world;
  Testing::UiRig rig(world.Engine());
  Node& node = world.Root().AddChild("Camera");
  const auto& camera = node.Add<Platform::Camera>();
  auto& fit = node.Add<BoardCamera>();

  struct Case {
    Vec2 Window;
    // Half the height in view: 450 by 900 is twice as tall as wide, so 10.8 * 2 / 2 = 10.8, and
    // 450 by 1350 gives 10.8 * 3 / 2 = 16.2.
    float Size;
  };
  // The board is 10.8 world units wide; the canvas is never wider than tall, so its width binds.
  for (const auto& [window, size] : {Case{{450, 900}, 10.8f}, Case{{450, 1350}, 16.2f}}) {
    rig.Ui().Resize(window);
    world.Step();
    EXPECT_FLOAT_EQ(camera.Size(), size) << window.X << "x" << window.Y;
    EXPECT_EQ(node.WorldPosition().Y, 0) << "not hung";
  }

  rig.Ui().Resize({450, 900});
  fit.SetHangs({.Top = 2, .TopFromMiddle = 5});
  // The middle drops to 2 + 5 - 10.8 = -3.8, which puts the top edge at 10.8 - 3.8 = 7. No frame
  // runs in between: SetHangs moves the camera itself.
  EXPECT_FLOAT_EQ(node.WorldPosition().Y, 2 + 5 - 10.8f) << "at once";
  EXPECT_FLOAT_EQ(camera.Size() + node.WorldPosition().Y, 7) << "the top edge stays put";
  // With no hangs the camera is left where something else has put it.
  node.SetWorldPosition({0, 1});
  fit.SetHangs({});
  EXPECT_EQ(node.WorldPosition().Y, 1);
}

class BoardScreen : public ScreenFixture {
 protected:
  /// White has one checker on the bar and an overflowing point; Black has closed nothing.
  static constexpr const char* OnTheBar = "2,0,0,0,0,-5,0,-3,0,0,0,7,-5,0,0,0,0,0,5,0,0,0,0,-2|1,0|0,0|W||0";
  /// Black holds all six points where White would come in.
  static constexpr const char* ShutOut = "-2,-2,-2,-2,-2,-2,0,0,0,0,0,0,14,0,0,0,0,0,0,0,0,0,0,-3|1,0|0,0|W||0";
  /// White is two checkers from the end.
  static constexpr const char* NearlyOver = "-2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2|0,0|13,13|W||0";

  // Dice are numbered in the order of the roll: with "5,2" Die0 is the 5 and Die1 the 2, and they
  // keep these numbers when the other one comes on top.
  Vec2 DieSize(int index) { return Find("Die" + std::to_string(index))->Get<Box>()->Size(); }
  float DieOpacity(int index) { return Find("Die" + std::to_string(index))->Get<Image>()->Tint().A; }
  bool DiePickable(int index) { return Find("Die" + std::to_string(index))->Get<Button>() != nullptr; }
};

constexpr float Full = BoardView::DieSize;
constexpr float Lesser = BoardView::DieSize * BoardView::Lesser;

TEST_F(BoardScreen, APlayAgainstTheComputerRingsWhatCanMoveAndATapSlidesTheCheckerOver) {
  StartOfflineGame({}, "5,2");
  EXPECT_EQ(Text("Title"), "Guest  VS  Bot");
  EXPECT_EQ(Text("Status"), "Your turn");
  EXPECT_THAT(Text("Clock"), testing::MatchesRegex("(1:00|0:5[0-9])"));
  EXPECT_EQ(Board()->Mine(), Side::White);
  EXPECT_EQ(Find("Board")->Rotation(), 180);
  EXPECT_GT(Lit(), 0);
  EXPECT_FALSE(Showing("Undo"));
  EXPECT_FALSE(Showing("Done"));

  // The 5 is played first; the 2 is smaller, and a tap puts it on top.
  EXPECT_EQ(Board()->TopDie(), 5);
  EXPECT_EQ(DieSize(0).X, Full);
  EXPECT_FLOAT_EQ(DieSize(1).X, Lesser);
  EXPECT_FALSE(DiePickable(0));
  Tap("Die1");
  EXPECT_EQ(Board()->TopDie(), 2);
  EXPECT_FLOAT_EQ(DieSize(0).X, Lesser);
  EXPECT_EQ(DieSize(1).X, Full);

  // Die1 was just brought forward, so the move is played with the 2 and ends two points up.
  const int from = Playable().value();
  const int to = from + 2;
  PlayOneMove();
  // Counted after the move: with n checkers left in places 0 to n - 1, the one that moved had
  // place n, and its slide has to start there. It is now the last child of the square it went to.
  const auto left = Game::MatchState::Decode(Match()->State())->Board.CountOf(Side::White, from);
  const Vec2 start = Find(SquareName(from))->Get<BoardSquare>()->Place(static_cast<float>(left));
  Node& arrived = *Find(SquareName(to))->Child("Checkers")->Children().back();
  ASSERT_NE(arrived.Get<Slide>(), nullptr);
  EXPECT_NEAR(arrived.WorldPosition().X, start.X, 0.05f) << "it starts over the checkers that it left";
  EXPECT_NEAR(arrived.WorldPosition().Y, start.Y, 0.05f);
  Run(0.24);
  EXPECT_EQ(arrived.Get<Slide>(), nullptr);

  // The played die dims but keeps its place, and the other one goes on top.
  EXPECT_EQ(DieOpacity(1), BoardView::SpentAlpha);
  EXPECT_EQ(DieOpacity(0), 1);
  EXPECT_EQ(Board()->TopDie(), 5);
  EXPECT_TRUE(Showing("Undo"));
  EXPECT_EQ(Find("Undo")->Get<Box>()->Position().X, 0);

  const std::string played = Match()->State();
  ASSERT_TRUE(Press("Undo"));
  ASSERT_TRUE(RunUntil([&] { return Match()->State() != played; }, 1));
  EXPECT_NE(Find(SquareName(from))->Child("Checkers")->Children().back()->Get<Slide>(), nullptr);
  EXPECT_FALSE(Showing("Undo"));
  EXPECT_EQ(DieOpacity(1), 1);
  EXPECT_FALSE(Board()->Rolling()) << "taking a move back is no new roll";

  // Both dice are used up here, yet the turn stays with the player until Done is pressed, so a
  // move can still be taken back.
  PlayOneMove();
  PlayOneMove();
  EXPECT_EQ(Text("Status"), "Your turn") << "until the turn is passed on";
  EXPECT_EQ(Lit(), 0);
  EXPECT_NE(Find("Undo")->Get<Box>()->Position().X, 0) << "beside Done";
  ASSERT_TRUE(Press("Done"));
  EXPECT_EQ(Text("Status"), "Bot to move");
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(Showing("Undo"));
}

TEST_F(BoardScreen, ACheckerOnTheBarIsTheOnlyOneRingedAndItsCountReadsUpright) {
  StartOfflineGame(OnTheBar, "3,1");
  EXPECT_EQ(Lit(), 1);
  ASSERT_TRUE(Find("CounterWhite")->Get<BoardSquare>()->IsLit());
  EXPECT_EQ(Find("CounterWhite")->Descendant("Count")->Get<Platform::WorldLabel>()->Text(), "01");
  EXPECT_NE(Find("CounterWhite")->ActiveDescendant("Face"), nullptr);
  EXPECT_EQ(Find("CounterBlack")->ActiveDescendant("Face"), nullptr) << "an empty bar shows no checker";
  // The strip is mirrored for White, and the count on it mirrored back.
  EXPECT_EQ(Find("Strip")->Scale().X, -1);
  EXPECT_EQ(Find("CounterWhite")->Descendant("Count")->Scale().X, -1);

  // A full point shows five checkers and how many more it holds, and its top checker does not slide.
  Node& eleven = *Find("Point11")->Child("Checkers");
  // Point 11 holds 7: five are drawn, and the top one is labelled 7 - 5 = 2.
  ASSERT_EQ(eleven.Children().size(), 5U);
  Node* more = eleven.Children().back()->Child("Count");
  ASSERT_TRUE(more->Active());
  EXPECT_EQ(more->Get<Platform::WorldLabel>()->Text(), "2");

  PlayOneMove();
  EXPECT_EQ(Find("CounterWhite")->Descendant("Count")->Get<Platform::WorldLabel>()->Text(), "00");
  EXPECT_FALSE(Find("CounterWhite")->Child("Face")->Active());
  EXPECT_FALSE(Find("CounterWhite")->Get<BoardSquare>()->IsLit());
}

TEST_F(BoardScreen, ABlackPlayerSeesTheBoardUprightWithTheCountsReadable) {
  StartOfflineGame(OnTheBar, "3,1");
  // A running match decides which side the player has, so naming Black here changes nothing; the
  // same call turns the board to 0 once the match is destroyed.
  Board()->Preview(OnTheBar, Side::Black);
  Step();
  EXPECT_EQ(Find("Board")->Rotation(), 180) << "the match's own player still plays White";
  Match()->GetNode().Destroy();
  Step();
  Board()->Preview(OnTheBar, Side::Black);
  Step();
  EXPECT_EQ(Find("Board")->Rotation(), 0);
  EXPECT_EQ(Find("Strip")->Scale().X, 1);
  EXPECT_EQ(Find("CounterWhite")->Descendant("Count")->Scale().X, 1);
  EXPECT_EQ(Lit(), 0) << "White is to move";
}

TEST_F(BoardScreen, WithNoMovesTheDiceDimAndDoneShows) {
  // Points 0 to 5 hold two Black checkers each, so neither the 3 nor the 1 brings White's checker
  // in from the bar. The turn is not passed on by itself: Done still has to be pressed.
  StartOfflineGame(ShutOut, "3,1");
  EXPECT_EQ(Text("Status"), GameScreen::NoMovesMine);
  EXPECT_EQ(Find("Status")->Scale().X, 1) << "only 'Your turn' pulses";
  EXPECT_EQ(Lit(), 0);
  EXPECT_TRUE(Showing("Done"));
  EXPECT_FALSE(Showing("Undo"));
  for (int die : {0, 1}) {
    EXPECT_EQ(DieOpacity(die), BoardView::SpentAlpha);
    EXPECT_FLOAT_EQ(DieSize(die).X, Lesser);
    EXPECT_FALSE(DiePickable(die));
  }
  ASSERT_TRUE(Press("Done"));
  EXPECT_EQ(Text("Status"), "Bot to move");
  EXPECT_FALSE(Showing("Done"));
}

TEST_F(BoardScreen, ADoubleIsThrownAsTwoDiceThatSpreadIntoFour) {
  StartOfflineGame({}, "3,3");
  // Four equal dice leave nothing to choose, so they are all full size and none takes a tap.
  for (int die = 0; die < 4; ++die) {
    EXPECT_EQ(DieSize(die).X, Full);
    EXPECT_FALSE(DiePickable(die));
  }
  for (int move = 0; move < 4; ++move) PlayOneMove();
  ASSERT_TRUE(Press("Done"));

  // The computer plays its own double, and then the player's next roll is thrown.
  ASSERT_TRUE(RunUntil([&] { return Board()->MyTurn(); }, 20));
  // Taken as soon as the player's turn is seen, when the roll has just begun, so the length
  // measured below is that of the whole throw.
  const double thrown = Now();
  EXPECT_TRUE(Board()->Rolling());
  EXPECT_FALSE(Find("Dice")->Child("Die2")->Active());
  EXPECT_EQ(Find("Dice")->Children().size(), 4U);
  ASSERT_TRUE(RunUntil([&] { return !Board()->Rolling(); }, 5));
  // The roll counts as going on until the wait and the glow that a double adds are over too.
  EXPECT_NEAR(Now() - thrown, BoardView::RollSeconds + BoardView::DoubleWaits + BoardView::DoubleGlows, 0.05);
  for (int die = 0; die < 4; ++die) {
    EXPECT_TRUE(Find("Die" + std::to_string(die))->Active());
    // The places are -1.5, -0.5, 0.5 and 1.5 die widths, which centres the row on 0.
    EXPECT_NEAR(Find("Die" + std::to_string(die))->Get<Box>()->Position().X, (die - 1.5f) * Full, 0.01f);
    EXPECT_EQ(DieOpacity(die), 1);
  }
}

TEST_F(BoardScreen, AForfeitClearsTheRingsAndButtonsAtOnce) {
  StartOfflineGame({}, "5,2");
  PlayOneMove();
  ASSERT_GT(Lit(), 0);
  ASSERT_TRUE(Showing("Undo"));
  // The line does not record a forfeit, so a screen that redrew just on a new line would keep its
  // rings and buttons. The winner has to be watched as well.
  const std::string line = Match()->State();

  Match()->AwardTo(Side::Black);
  Step();
  EXPECT_EQ(Match()->State(), line) << "a forfeit leaves the line as it was";
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(Showing("Undo"));
  EXPECT_FALSE(Showing("Done"));
  EXPECT_EQ(Text("Status"), "Bot wins");
  EXPECT_EQ(Text("Clock"), "");
  Run(GameScreen::OverDelay);
  EXPECT_EQ(Text("OverTitle"), "You lose");
}

TEST_F(BoardScreen, GameOverShowsAfterAPauseAndARematchStartsAfresh) {
  StartOfflineGame(NearlyOver, "2,1");
  PlayOneMove();
  // 13 were borne off at the start, and the first of the two left makes 14.
  ASSERT_EQ(Find("TrayWhite")->Child("Checkers")->Children().size(), 14U);
  Node& landing = *Find("TrayWhite")->Child("Checkers")->Children().back();
  EXPECT_NE(landing.Get<Slide>(), nullptr);
  EXPECT_NE(landing.Get<TipOver>(), nullptr) << "a checker borne off looks like one until it lands";
  PlayOneMove();
  const double won = Now();
  EXPECT_EQ(Text("Status"), "Guest wins");

  ASSERT_TRUE(RunUntil([&] { return Showing("GameOver"); }, 5));
  EXPECT_NEAR(Now() - won, GameScreen::OverDelay, 0.05);
  EXPECT_EQ(Text("OverTitle"), "You win");
  EXPECT_EQ(Text("OverNote"), "");
  EXPECT_TRUE(Showing("BackToMenu")) << "a way out";

  const MatchController* first = Match();
  ASSERT_TRUE(Press("Rematch"));
  EXPECT_NE(Match(), first);
  EXPECT_FALSE(Showing("GameOver"));
  EXPECT_EQ(Match()->Winner(), std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return Board()->MyTurn(); }, 2));
  EXPECT_EQ(Text("Status"), "Your turn");
}

TEST_F(BoardScreen, LeavingAsksFirst) {
  StartOfflineGame();
  ASSERT_TRUE(Press("Leave"));
  ASSERT_TRUE(Showing("ConfirmLeave"));
  ASSERT_TRUE(Press("KeepPlaying"));
  EXPECT_FALSE(Showing("ConfirmLeave"));
  ASSERT_TRUE(Press("Leave"));
  ASSERT_TRUE(Press("LeaveNow"));
  Step();
  EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
}  // namespace Mirabo::UI
