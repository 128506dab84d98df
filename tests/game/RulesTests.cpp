/*
 * Checks the rules against a second, simpler implementation, on positions from seeded games and on
 * random ones, by comparing every board that a roll can end in. Hand-made positions then pin down
 * the order of legal moves, the kinds of win, the computer's choices and the text form of a state.
 * A Turn plays directly on the board it is given, so tests read the result from that board. White
 * moves up from point 0 and has positive counts, while Black moves down from 23 and has negative
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>

#include "game/rules/Bot.h"
#include "game/rules/Perft.h"
#include "game/rules/Turn.h"

namespace Mirabo::Game {
namespace {

using enum Side;
const std::string StartPoints = "2,0,0,0,0,-5,0,-3,0,0,0,5,-5,0,0,0,3,0,5,0,0,0,0,-2";

// A negative count puts Black's checkers there, although the side passed is White. The bar and the
// checkers off stay empty, so the counts need not add up to 15.
Board With(const std::map<int, int>& points) {
  Board board = Board::Empty();
  for (const auto& [point, count] : points) board.Place(point, White, count);
  return board;
}

/// The rules once more, sharing no logic with Board or Turn: it tries every order of play and keeps the longest.
/// Each side counts its own points down from 25, the bar, to 0, off.
class NaiveRules {
 public:
  static std::vector<std::string> FinalBoards(const MatchState& state) {
    const Position position = Convert(state);
    Ends ends;
    auto dice = state.Dice;
    // next_permutation goes through every order only when it starts from the sorted one; equal
    // dice give a single order.
    std::ranges::sort(dice);
    do {
      Walk(position, static_cast<int>(state.ToMove), dice, 0, ends);
    } while (std::ranges::next_permutation(dice).found);

    std::set<std::string> boards;
    // The last key has the most dice played and, among those, the most pips, which is the rule
    // itself. If a 3 or a 6 can be played but not both, the keys are {1,3} and {1,6}, and only the
    // boards under {1,6} count. Walk records the start as well, so there is a last key even when
    // nothing can move.
    for (const Position& end : ends.rbegin()->second) boards.insert(Text(end));
    return {boards.begin(), boards.end()};
  }

  /// The most of these dice that can be played, in either order.
  static int MostPlayable(const MatchState& state, std::vector<int> dice) {
    MatchState trial = state;
    trial.Dice = std::move(dice);
    Ends ends;
    Walk(Convert(trial), static_cast<int>(trial.ToMove), trial.Dice, 0, ends);
    // Two orders cover everything only because callers pass one die or two.
    std::ranges::reverse(trial.Dice);
    Walk(Convert(trial), static_cast<int>(trial.ToMove), trial.Dice, 0, ends);
    return static_cast<int>(ends.rbegin()->first.first);
  }

 private:
  using Position = std::array<std::array<int, 26>, 2>;
  /// By dice played, then by pips played.
  using Ends = std::map<std::pair<std::size_t, int>, std::set<Position>>;

  static Position Convert(const MatchState& state) {
    Position position{};
    for (const int side : {0, 1}) {
      position[side][25] = state.Board.BarOf(Side(side));
      position[side][0] = state.Board.OffOf(Side(side));
    }
    // Point 0 is 24 for White and 1 for Black, and point 23 is 1 and 24. The two numbers of a
    // point add up to 25, which is how Walk finds the opponent's checkers on it.
    for (int point = 0; point < 24; ++point) {
      position[0][24 - point] = std::max(state.Board.At(point), 0);
      position[1][point + 1] = std::max(-state.Board.At(point), 0);
    }
    return position;
  }

  // Plays dice[played] with each checker that may use it and recurses for the next die. Every
  // position on the way is recorded, even if play can go on; the shorter lines drop out when the
  // caller takes the last key.
  static void Walk(const Position& position, int me, const std::vector<int>& dice, std::size_t played, Ends& ends) {
    int pips = 0;
    for (std::size_t die = 0; die < played; ++die) pips += dice[die];
    ends[{played, pips}].insert(position);
    if (played == dice.size()) return;

    int last = 25;
    while (last > 0 && position[me][last] == 0) --last;
    // With a checker on the bar only 25 is tried, as it has to enter first. Otherwise the loop
    // stops at 1, so checkers already off never move.
    for (int from = last; from >= (last == 25 ? 25 : 1); --from) {
      const int to = from - dice[played];
      // A point is open with fewer than two opposing checkers. Bearing off needs the rearmost
      // checker within 6, and then an exact die or that rearmost checker: with the rearmost on 4,
      // a 6 takes it off, but a 5 cannot take one off from 3.
      const bool open = to > 0 ? position[1 - me][25 - to] < 2 : last <= 6 && (to == 0 || from == last);
      if (position[me][from] == 0 || !open) continue;
      Position next = position;
      --next[me][from];
      ++next[me][std::max(to, 0)];
      // An open point holds at most one opposing checker, so this moves a lone one to the bar and
      // adds 0 when there is none.
      if (to > 0) next[1 - me][25] += std::exchange(next[1 - me][25 - to], 0);
      Walk(next, me, dice, played + 1, ends);
    }
  }

  // Has to match the board text that FinalBoards gives, character for character, since the tests
  // compare strings.
  static std::string Text(const Position& position) {
    std::string text;
    for (int point = 0; point < 24; ++point) {
      text += std::to_string(position[0][24 - point] - position[1][point + 1]) + (point < 23 ? "," : "");
    }
    for (const int at : {25, 0}) text += '|' + std::to_string(position[0][at]) + ',' + std::to_string(position[1][at]);
    return text;
  }
};

/// Often with checkers on the bar, blocks, or a side bearing off in contact.
MatchState RandomPosition(std::mt19937& random) {
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  MatchState state{.ToMove = Side(below(2)), .Dice = {1 + below(6), 1 + below(6)}};
  if (state.Dice[0] == state.Dice[1]) state.Dice.resize(4, state.Dice[0]);

  for (const Side side : {White, Black}) {
    // A reach of 6 keeps a side at home and 8 nearly so, which makes bearing off common; 24
    // spreads it over the whole board.
    const int reach = std::array{6, 8, 24, 24}[below(4)];
    state.Board.PlaceOnBar(side, below(5) == 0 ? 1 + below(2) : 0);
    int left = 15 - state.Board.BarOf(side);
    for (int stacks = 1 + below(10); stacks > 0; --stacks) {
      const int point = side == Black ? below(reach) : 23 - below(reach);
      // Skipping a taken point also keeps Black, placed second, from overwriting White's checkers.
      if (state.Board.At(point) != 0) continue;
      const int count = std::min(left, 1 + below(3));
      state.Board.Place(point, side, count);
      left -= count;
    }
    // Whatever found no point is borne off, so each side has 15 checkers in all.
    state.Board.PlaceOff(side, left);
  }
  return state;
}

/// What makes a position hard for a move generator.
struct Trials {
  int Positions = 0, Entering = 0, Blocked = 0, HigherDie = 0, Doubles = 0, BearingOffInContact = 0;
};

/// Whether the side to move has every checker home while an opposing checker has still to pass one of them.
bool BearsOffInContact(const MatchState& state) {
  const Board& board = state.Board;
  const Side side = state.ToMove;
  if (!board.AllHome(side) || board.BarOf(side) > 0) return false;
  // A checker on the bar enters in this side's home and has yet to pass all of it.
  if (board.BarOf(Board::Opponent(side)) > 0) return true;
  int rearmost = side == White ? Board::Points : -1;
  for (int point = 0; point < Board::Points; ++point) {
    if (board.CountOf(side, point) > 0)
      rearmost = side == White ? std::min(rearmost, point) : std::max(rearmost, point);
  }
  for (int point = 0; point < Board::Points; ++point) {
    // White's rearmost checker is its lowest. A Black checker above it runs down and still has to
    // pass it; for Black the picture is mirrored.
    const bool behind = side == White ? point > rearmost : point < rearmost;
    if (behind && board.CountOf(Board::Opponent(side), point) > 0) return true;
  }
  return false;
}

/// Plays seeded games, each move the computer's or a random legal one, and gives every position that a turn passes
/// through, whole rolls and part-played ones alike.
std::vector<MatchState> PositionsFromGames(int games, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution die(1, 6);
  std::vector<MatchState> positions;
  for (int game = 0; game < games; ++game) {
    // By turns a game is all the computer's, a quarter random, or wholly random, which reaches
    // positions that sensible play avoids.
    const double wildness = std::array{0.0, 0.25, 1.0}[game % 3];
    Board board = Board::Start();
    for (int turns = 0; !board.Winner() && turns < 2000; ++turns) {
      // Braces evaluate from left to right, so the two dice are drawn in a fixed order and a seed
      // repeats its games.
      for (Turn turn{board, Side(turns % 2), die(random), die(random)};;) {
        // Stored before the check for legal moves, so blocked rolls and finished turns with no
        // dice left are tested too.
        positions.push_back({board, turn.Side(), turn.Remaining()});
        const auto legal = turn.Legal();
        if (legal.empty()) break;
        const bool wild = std::uniform_real_distribution(0.0, 1.0)(random) < wildness;
        turn.Play(wild ? legal[random() % legal.size()] : Bot::Choose(board, turn.Side(), legal));
      }
    }
  }
  return positions;
}

TEST(Perft, AgreesWithANaiveEnumerationOnPositionsFromGames) {
  Trials trials;
  for (const MatchState& state : PositionsFromGames(60, 12)) {
    const auto boards = FinalBoards(state);
    ASSERT_EQ(boards, NaiveRules::FinalBoards(state)) << MatchState::Encode(state.Board, state.ToMove, state.Dice, 0);

    const auto dicePlayable = [&](const std::vector<int>& dice) { return NaiveRules::MostPlayable(state, dice); };
    ++trials.Positions;
    trials.Entering += state.Board.BarOf(state.ToMove) > 0;
    trials.Doubles += state.Dice.size() == 4;
    trials.BearingOffInContact += BearsOffInContact(state);
    // Two equal dice are what is left of a double, where there is no higher die to prefer.
    if (state.Dice.size() == 2 && state.Dice[0] != state.Dice[1]) {
      const int first = dicePlayable({state.Dice[0]}), second = dicePlayable({state.Dice[1]});
      trials.Blocked += first == 0 || second == 0;
      // Each die can be played alone but not both together, so the higher one must be chosen.
      trials.HigherDie += first == 1 && second == 1 && dicePlayable(state.Dice) == 1;
    }
  }
  EXPECT_GE(trials.Positions, 10'000);
  for (const int cases :
       {trials.Entering, trials.Blocked, trials.HigherDie, trials.Doubles, trials.BearingOffInContact}) {
    // The comparison proves little if the games stop producing hard cases, so each kind has to
    // turn up at least 20 times.
    EXPECT_GE(cases, 20) << "positions " << trials.Positions << ", entering " << trials.Entering << ", blocked "
                         << trials.Blocked << ", higher die " << trials.HigherDie << ", doubles " << trials.Doubles
                         << ", bearing off in contact " << trials.BearingOffInContact;
  }
}

TEST(Perft, AgreesWithANaiveEnumeration) {
  std::mt19937 random(7);
  for (int count = 0; count < 3000; ++count) {
    const MatchState state = RandomPosition(random);
    ASSERT_EQ(FinalBoards(state), NaiveRules::FinalBoards(state))
        << MatchState::Encode(state.Board, state.ToMove, state.Dice, 0);
  }
}

TEST(Turn, ListsWhatTheWholeRollAllowsInOrder) {
  // Moves are listed by die in the order rolled, then by point. In the second case either die
  // leads to a block on 9, so only the higher, 6, may be played. In the fourth, 0/3 and 12/6 are
  // blocked, but 12/3 and 0/6 can follow each other in either order, so both are legal.
  struct {
    Board Position;
    int First, Second;
    std::string Legal;
  } cases[] = {
      {Board::Start(), 3, 1, "0/3 11/3 16/3 18/3 0/1 16/1 18/1 "},
      {With({{0, 1}, {9, -2}}), 3, 6, "0/6 "},
      {With({{0, 1}, {6, -2}, {9, -2}}), 3, 6, "0/3 "},
      {With({{0, 1}, {12, 1}, {3, -2}, {9, -2}, {18, -2}, {21, -2}}), 3, 6, "12/3 0/6 "},
      {With({{0, 1}, {3, -2}, {6, -2}}), 3, 6, ""},
  };
  for (auto& each : cases) {
    std::string legal;
    for (const Move move : Turn(each.Position, White, each.First, each.Second).Legal()) legal += move.ToString() + ' ';
    EXPECT_EQ(legal, each.Legal);
  }
}

TEST(Board, TellsTheKindOfWin) {
  EXPECT_EQ(Board::Start().Outcome(), WinKind::None);
  // Point 17 lies just outside White's home, so these 14 make it a gammon; the last checker, on 18
  // or on the bar, makes it a backgammon.
  Board board = With({{17, -14}});
  board.PlaceOff(White, 15);
  EXPECT_EQ(board.Outcome(), WinKind::Gammon);
  board.Place(18, Black, 1);
  EXPECT_EQ(board.Outcome(), WinKind::Backgammon);
  board.Place(18, Black, 0);
  board.PlaceOnBar(Black, 1);
  EXPECT_EQ(board.Outcome(), WinKind::Backgammon);
  // One checker off is enough for a single loss, even with another still on the bar.
  board.PlaceOff(Black, 1);
  EXPECT_EQ(board.Outcome(), WinKind::Single);
}

TEST(Bot, TakesTheBestScoreAndTheEarlierOfEquals) {
  const auto choice = [](const Board& board, std::vector<Move> legal) {
    return Bot::Choose(board, White, legal).ToString();
  };
  EXPECT_EQ(choice(Board::Start(), {{11, 3}, {0, 3}, {0, 1}}), "0/3");
  // 16/3 hits the checker on 19, which beats a plain move listed earlier.
  EXPECT_EQ(choice(With({{0, 1}, {16, 1}, {19, -1}}), {{0, 3}, {16, 3}}), "16/3");
  EXPECT_EQ(choice(With({{0, 1}, {10, 1}, {13, 1}}), {{0, 3}, {10, 3}}), "10/3");
  // 18/1 would hit, but bearing off is worth more. Both 23/1 and 18/6 bear off, and the one listed
  // first is taken.
  EXPECT_EQ(choice(With({{18, 1}, {19, -1}, {23, 1}}), {{18, 1}, {23, 1}, {18, 6}}), "23/1");
}

TEST(Bot, PlaysItselfToAWinWithoutLosingAChecker) {
  std::mt19937 random(3);
  std::uniform_int_distribution die(1, 6);
  for (int game = 0; game < 40; ++game) {
    Board board = Board::Start();
    for (int turns = 0; !board.Winner(); ++turns) {
      ASSERT_LT(turns, 2000);
      for (Turn turn{board, Side(turns % 2), die(random), die(random)}; !turn.IsOver();) {
        ASSERT_TRUE(turn.Play(Bot::Choose(board, turn.Side(), turn.Legal())));
        for (const Side side : {White, Black}) {
          std::int64_t checkers = board.BarOf(side) + board.OffOf(side);
          for (int point = 0; point < Board::Points; ++point) checkers += board.CountOf(side, point);
          ASSERT_EQ(checkers, 15);
        }
      }
    }
  }
}

TEST(MatchState, ReadsWhatItWritesAndRejectsMalformedLines) {
  const std::string line = StartPoints + "|1,2|3,4|B|3,1|2";
  const MatchState state = MatchState::Decode(line).value();
  EXPECT_EQ(MatchState::Encode(state.Board, state.ToMove, state.Dice, state.Played), line);
  // A blank, a plus sign and a missing last field are accepted, yet below the same last field is
  // refused when it is there but empty.
  EXPECT_EQ(MatchState::Decode(StartPoints + "| 0,+0|0,0|b|"), MatchState{Board::Start()});
  for (const char* rest : {"", ",0|0,0|0,0|W||0", "|0|0,0|W||0", "|0,0|0,0,0|W||0", "|0,0|0,0|W|3,|0", "|0,0|0,0|W||",
                           "|0,0|0,0|W||0|", "|0,0|0,0|W||2147483648"}) {
    EXPECT_FALSE(MatchState::Decode(StartPoints + rest)) << rest;
  }
}

TEST(MatchState, AbsurdNumbersStayHarmless) {
  Board board = With({{0, 1}, {1, INT_MAX}, {2, -1}, {10, INT_MIN}, {11, -1}});
  board.PlaceOnBar(Black, INT_MAX);
  std::vector<int> dice{INT_MIN, 0, 7, INT_MAX};
  for (int count = 0; count < 10'000; ++count) dice.push_back(1 + count % 6);
  MatchState state = MatchState::Decode(MatchState::Encode(board, White, dice, INT_MIN)).value();
  ASSERT_EQ(state.Board, board);

  Turn turn(state.Board, White, state.Dice);
  // INT_MAX is among the dice, but it is no die face, and adding it to the point would overflow.
  EXPECT_FALSE(turn.Play({INT_MAX, INT_MAX}));
  // Point 1 already holds INT_MAX and stays there. The next move hits the checker on 2, and
  // Black's full bar stays at INT_MAX in the same way.
  EXPECT_TRUE(turn.Play({0, 1}));
  EXPECT_EQ(state.Board.At(1), INT_MAX);
  EXPECT_TRUE(turn.Play({1, 1}));
  EXPECT_EQ(state.Board.BarOf(Black), INT_MAX);
  board.Apply(Black, {11, 1});
  EXPECT_EQ(board.At(10), INT_MIN);

  // The whole search, the computer and the counting of boards, for either side: the dice outside 1 to 6 are never
  // played, and both sixes can be.
  for (const Side side : {White, Black}) {
    MatchState position{board, side, {INT_MIN, 6, 6, INT_MAX}};
    const auto boards = FinalBoards(position);
    EXPECT_EQ(boards, FinalBoards({board, side, {6, 6}}));
    // Either side can play a 6 here, so the board as it stands must not be among the results.
    EXPECT_EQ(std::ranges::count(boards, MatchState::EncodeBoard(board)), 0);
    Turn turn(position.Board, side, position.Dice);
    while (!turn.IsOver()) ASSERT_TRUE(turn.Play(Bot::Choose(position.Board, side, turn.Legal())));
  }
}

}  // namespace
}  // namespace Mirabo::Game
