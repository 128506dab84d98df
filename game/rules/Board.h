#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Mirabo::Game {

enum class Side { White, Black };

enum class WinKind { None, Single, Gammon, Backgammon };

inline constexpr int DieFaces = 6;
constexpr bool IsDieFace(int value) { return value >= 1 && value <= DieFaces; }

/// One checker moved by one die.
struct Move {
  /// A point, or Board::Bar.
  int From = 0;
  int Die = 0;

  /// As "12/5" or "bar/3".
  std::string ToString() const;
  bool operator==(const Move&) const = default;
};

/// Where the checkers stand, and the rules of a single move. A plain value.
///
/// Both sides share one numbering: White runs from point 0 and bears off past 23, Black runs the other way.
/// Counts may come from the network, so every operation is defined for any 32-bit count. Points must be 0 to 23.
class Board {
 public:
  static constexpr int Points = 24;
  static constexpr int HomePoints = 6;
  static constexpr int CheckersPerSide = 15;
  /// Where an entering checker comes from, and where one that bears off goes.
  static constexpr int Bar = -1;
  static constexpr int Off = -2;

  static Board Start();
  static Board Empty() { return {}; }
  Board Clone() const { return *this; }

  /// Positive for White checkers, negative for Black.
  int At(int point) const { return _points[point]; }
  int BarOf(Side side) const { return _bar[Index(side)]; }
  int OffOf(Side side) const { return _off[Index(side)]; }
  /// The side's checkers on the point. Wide, because the lowest 32-bit count has no opposite.
  std::int64_t CountOf(Side side, int point) const {
    const std::int64_t count = std::int64_t{At(point)} * SignOf(side);
    return count > 0 ? count : 0;
  }

  /// These replace a count; they do not add to it.
  void Place(int point, Side side, int count) { _points[point] = static_cast<int>(std::int64_t{count} * SignOf(side)); }
  void PlaceOnBar(Side side, int count) { _bar[Index(side)] = count; }
  void PlaceOff(Side side, int count) { _off[Index(side)] = count; }

  static constexpr int SignOf(Side side) { return side == Side::White ? 1 : -1; }
  static constexpr Side Opponent(Side side) { return side == Side::White ? Side::Black : Side::White; }
  static constexpr int DistanceOff(Side side, int point) { return side == Side::White ? Points - point : point + 1; }
  static constexpr bool IsHome(Side side, int point) { return DistanceOff(side, point) <= HomePoints; }
  static constexpr int EntryPoint(Side side, int die) {
    return static_cast<int>(side == Side::White ? std::int64_t{die} - 1 : Points - std::int64_t{die});
  }

  /// The point on which the move ends, or Off.
  static constexpr int Destination(Side side, Move move) {
    if (move.From == Bar) return EntryPoint(side, move.Die);
    const std::int64_t target = move.From + std::int64_t{move.Die} * SignOf(side);
    return IsPoint(target) ? static_cast<int>(target) : Off;
  }

  /// Takes any move at all. It judges the move alone: Turn knows which of these the whole roll permits.
  bool CanMove(Side side, Move move) const;
  /// The move must be one that CanMove allows.
  void Apply(Side side, Move move);

  bool AllHome(Side side) const;
  std::optional<Side> Winner() const;
  WinKind Outcome() const;

  bool operator==(const Board&) const = default;

 private:
  Board() = default;

  static constexpr std::size_t Index(Side side) { return static_cast<std::size_t>(side); }
  static constexpr bool IsPoint(std::int64_t point) { return point >= 0 && point < Points; }
  static constexpr int PointAt(Side side, int distanceOff) {
    return side == Side::White ? Points - distanceOff : distanceOff - 1;
  }

  std::int64_t OpponentOn(int point, Side side) const { return CountOf(Opponent(side), point); }
  bool CanBearOff(Side side, int from, int die) const;
  bool NothingFurtherBack(Side side, int from) const;
  bool AnyIn(Side side, Side whoseHome) const;

  std::array<int, Points> _points{};
  std::array<int, 2> _bar{};
  std::array<int, 2> _off{};
};

}  // namespace Mirabo::Game
