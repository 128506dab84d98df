#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/rules/MatchState.h"
#include "screens/BoardChange.h"
#include "screens/BoardSquare.h"
#include "screens/DieFace.h"

namespace Mirabo::UI {

/// Shows the live match's position and dice, rings what the player can move, and turns taps into requests to the match.
/// It changes nothing itself: it looks at the match every frame, and redraws when the state line or the winner differs.
class BoardView final : public Component {
 public:
  struct Parts {
    /// The 24 points, and a bar square and an off tray for each side.
    std::vector<BoardSquare*> Squares;
    /// A sprite, with a child "Count" whose world label tells how many more checkers a full point holds.
    Template CheckerWhite;
    Template CheckerBlack;
    /// A sprite, for the off trays.
    Template SlabWhite;
    Template SlabBlack;
    /// Holds the dice and nothing else. It is kept over the seat of the side to move.
    Box* Dice = nullptr;
    /// The seats, in the world.
    Node* DiceBlack = nullptr;
    Node* DiceWhite = nullptr;
    /// An image, with its pips anchored at PipPlaces.
    Template DieWhite;
    Template DieBlack;
    /// Holds the two buttons. It is kept over the other seat.
    Box* Actions = nullptr;
    /// Place it where it stands beside Done; alone, it moves to x = 0.
    Box* Undo = nullptr;
    Box* Done = nullptr;
    /// Lies outside this component's node, which turns for White, and is mirrored to match.
    Node* Strip = nullptr;
  };

  /// The number of no square.
  static constexpr int Nothing = -3;
  static constexpr int Nowhere = -3;

  static constexpr float DieSize = 96.77f;
  static constexpr float DieGap = 0;
  /// The scale of the die that the next tap does not play.
  static constexpr float Lesser = 0.78f;
  static constexpr float SpentAlpha = 0.5f;
  static constexpr double RollSeconds = 1;
  static constexpr double DoubleWaits = 0.45;
  static constexpr double DoubleGlows = 0.45;

  /// The live view, or null.
  static BoardView* Current() { return _current.Get(); }

  void Wire(Parts parts) { _parts = std::move(parts); }

  /// Nothing for someone who plays neither side.
  std::optional<Game::Side> Mine() const;
  bool MyTurn() const;
  /// The die that the next tap plays; 0 when none can be played.
  int TopDie() const;
  bool CanPlay(int square) const;
  bool CanFinish() const { return MyTurn() && _legal.empty(); }
  bool CanUndo() const { return MyTurn() && _state->Played > 0; }
  /// The dice are being thrown, or a double is spreading.
  bool Rolling() const { return _tumble.Running(); }

  void Tap(int square);
  void PickDie(int die);
  void Undo();
  void Done();

  /// Draws a state line as a side would see it, without a match.
  void Preview(const std::string& line, Game::Side asSide);

 private:
  /// A ring that waits for its checker to arrive.
  struct Landing {
    BoardSquare* Square;
    Vec2 At;
  };

  void OnCreated() override;
  void OnFrame() override;

  void Orient();
  void Follow(const std::string& line);
  void Remember(const std::optional<Game::MatchState>& previous);
  void KeepRoll();
  void Redraw();
  void DrawActions();
  std::optional<Game::Side> Winner() const;
  std::vector<Game::Move> Legal() const;
  bool Playable(int die) const;

  // BoardViewSquares.cpp
  void Draw(BoardSquare& square);
  void DrawPoint(BoardSquare& point, bool ringed);
  void DrawBarOrTray(BoardSquare& square, bool ringed);
  /// Gives the top checker's world position.
  Vec2 Stack(BoardSquare& square, Game::Side side, std::int64_t count);
  bool SlideIn(Node& checker, int square, Game::Side side);
  bool Arriving(int square) const;
  void LightLanded();
  BoardSquare* SquareOf(int square, Game::Side side) const;
  const Template& Checker(Game::Side side) const;
  const Template& Piece(int square, Game::Side side) const;

  // BoardViewDice.cpp
  std::span<const int> Roll() const;
  bool IsDouble() const;
  void PlaceDice();
  void DrawDice();
  Box& AddDie(std::size_t index, bool unplayed);

  static inline Platform::Handle<BoardView> _current;

  Parts _parts;
  float _undoBeside = 0;
  std::optional<Game::Side> _preview;

  /// The line last seen, its position if it decodes, and the winner at the last redraw.
  std::optional<std::string> _drawn;
  std::optional<Game::MatchState> _state;
  std::optional<Game::Side> _winner;
  std::vector<Game::Move> _legal;
  /// The die that the player chose to play next, or 0.
  int _top = 0;
  /// The turn's dice, the played ones included.
  std::vector<int> _roll;

  /// What the last change of line asks the next redraw to animate.
  std::vector<CheckerMove> _slides;
  bool _rolled = false;

  std::vector<Landing> _landing;
  double _landsAt = 0;
  RoutineHandle _tumble;
  std::vector<int> _thrown;
};

}  // namespace Mirabo::UI
