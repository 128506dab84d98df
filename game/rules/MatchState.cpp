/*
 * Turns a match position into one line of text and back. Encode joins six fields with '|', and
 * numbers within a field with ','. Decode splits in the same order and yields nothing if a number
 * or a field count is wrong, so a caller never gets a half-read state. EncodeBoard writes just the
 * first three fields, which hold the board.
 */
#include "game/rules/MatchState.h"

#include <array>
#include <utility>

#include "platform/runtime/Text.h"

namespace Mirabo::Game {
namespace {

// The order is that of the fields in the line, so each name doubles as an index, and FieldCount
// comes out as 6.
enum Field : std::size_t { PointsField, BarField, OffField, SideField, DiceField, PlayedField, FieldCount };

std::string Join(std::span<const int> numbers) {
  std::string field;
  for (const int number : numbers) {
    // A written number is never empty text, so an empty field means that this is the first.
    if (!field.empty()) field += ',';
    field += std::to_string(number);
  }
  return field;
}

std::optional<std::vector<int>> Numbers(std::string_view field) {
  std::vector<int> numbers;
  // An empty field is a valid empty list, as when no dice remain. It is therefore kept apart from
  // the failure below.
  if (field.empty()) return numbers;
  for (const std::string_view entry : Platform::Split(field, ',')) {
    const auto number = Platform::ParseInteger(entry);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

std::optional<std::pair<int, int>> Pair(std::string_view field) {
  const auto numbers = Numbers(field);
  if (!numbers || numbers->size() != 2) return std::nullopt;
  return std::pair(numbers->front(), numbers->back());
}

std::optional<Board> DecodeBoard(std::span<const std::string_view> fields) {
  const auto points = Numbers(fields[PointsField]);
  const auto bar = Pair(fields[BarField]);
  const auto off = Pair(fields[OffField]);
  // Checked before the loop, which reads 24 entries without looking at the size.
  if (!points || points->size() != Board::Points || !bar || !off) return std::nullopt;

  Board board = Board::Empty();
  // The line's counts are signed as White's are, so none has to be negated.
  for (int point = 0; point < Board::Points; ++point) board.Place(point, Side::White, (*points)[point]);
  board.PlaceOnBar(Side::White, bar->first);
  board.PlaceOnBar(Side::Black, bar->second);
  board.PlaceOff(Side::White, off->first);
  board.PlaceOff(Side::Black, off->second);
  return board;
}

}  // namespace

std::string MatchState::EncodeBoard(const Game::Board& board) {
  std::array<int, Game::Board::Points> points{};
  // Copied with their signs: two White checkers are written as 2, five Black ones as -5.
  for (int point = 0; point < Game::Board::Points; ++point) points[point] = board.At(point);
  const std::array bar{board.BarOf(Side::White), board.BarOf(Side::Black)};
  const std::array off{board.OffOf(Side::White), board.OffOf(Side::Black)};
  return Join(points) + '|' + Join(bar) + '|' + Join(off);
}

std::string MatchState::Encode(const Game::Board& board, Side toMove, std::span<const int> dice, int played) {
  return EncodeBoard(board) + (toMove == Side::Black ? "|B|" : "|W|") + Join(dice) + '|' + std::to_string(played);
}

std::optional<MatchState> MatchState::Decode(std::string_view line) {
  auto fields = Platform::Split(line, '|');
  // PlayedField is 5, the number of fields before it, so a line that lacks only the count of moves
  // played is accepted and read as 0.
  if (fields.size() == PlayedField) fields.emplace_back("0");
  if (fields.size() != FieldCount) return std::nullopt;

  const auto board = DecodeBoard(fields);
  auto dice = Numbers(fields[DiceField]);
  const auto played = Platform::ParseInteger(fields[PlayedField]);
  if (!board || !dice || !played) return std::nullopt;
  // Any text but "B" in the side field reads as White.
  return MatchState{*board, fields[SideField] == "B" ? Side::Black : Side::White, std::move(*dice), *played};
}

}  // namespace Mirabo::Game
