/*
 * Draws the turn's dice afresh on each redraw, and starts the throw when the roll is new. Dice
 * that are played or unplayable are faded, and the one that the next tap does not play is smaller
 * and can be picked. PlaceDice also runs every frame, keeping the dice and the buttons over
 * opposite seats.
 */
#include <algorithm>

#include "platform/engine/ui/Ui.h"
#include "screens/BoardView.h"
#include "screens/DiceThrow.h"

namespace Mirabo::UI {

using Game::Side;

namespace {

void PutOver(Box& widget, const Node& seat) {
  if (const auto* camera = Platform::Ui::Of(widget).ActiveCamera()) {
    widget.MoveTo(camera->WorldToCanvas().Point(seat.WorldPosition()));
  }
}

// Removes a single equal die, so that repeats are matched one by one: with two of four 4s left,
// the first two drawn count as unplayed.
bool TakeOne(std::vector<int>& dice, int die) {
  const auto found = std::ranges::find(dice, die);
  if (found == dice.end()) return false;
  dice.erase(found);
  return true;
}

}  // namespace

// Preview does not fill _roll, so an empty one falls back on the state's dice.
std::span<const int> BoardView::Roll() const { return _roll.empty() && _state ? _state->Dice : _roll; }

bool BoardView::IsDouble() const {
  const auto roll = Roll();
  return _state && roll.size() > 1 && std::ranges::count(roll, roll.front()) == std::ssize(roll);
}

void BoardView::PlaceDice() {
  if (!_state) return;
  const bool black = _state->ToMove == Side::Black;
  PutOver(*_parts.Dice, black ? *_parts.DiceBlack : *_parts.DiceWhite);
  PutOver(*_parts.Actions, black ? *_parts.DiceWhite : *_parts.DiceBlack);
}

void BoardView::DrawDice() {
  const bool sameRoll = _state && !_rolled && std::ranges::equal(_thrown, Roll());
  // A redraw in mid-throw leaves the same dice tumbling. Otherwise the routine is stopped before
  // its dice are destroyed, since it holds pointers to them.
  if (Rolling() && sameRoll) return;

  _tumble.Stop();
  _parts.Dice->GetNode().DestroyChildren();
  if (!_state) return;
  PlaceDice();

  const auto roll = Roll();
  std::vector<int> unplayed = _state->Dice;
  std::vector<Box*> dice;
  for (std::size_t index = 0; index < roll.size(); ++index) {
    dice.push_back(&AddDie(index, TakeOne(unplayed, roll[index])));
  }

  if (_rolled && !dice.empty() && IsLive()) {
    _thrown.assign(roll.begin(), roll.end());
    _tumble = StartRoutine(ThrowDice(_parts.Dice, std::move(dice), _thrown));
  }
}

Box& BoardView::AddDie(std::size_t index, bool unplayed) {
  const int value = Roll()[index];
  const bool myTurn = MyTurn();
  // With 6 and 3 to play and 6 on top, the 3 is drawn at 0.78 of the full size, about 75.5. A
  // double has no lesser die.
  const bool lesser = myTurn && !IsDouble() && value != TopDie();
  const bool spent = !unplayed || (myTurn && !Playable(value));
  const bool pickable = lesser && !spent;

  Node& die = _parts.Dice->GetNode().Instantiate(_state->ToMove == Side::Black ? _parts.DieBlack : _parts.DieWhite);
  die.SetName("Die" + std::to_string(index));
  ShowFace(die, value);
  SetDieOpacity(die, spent ? SpentAlpha : 1);
  if (auto* image = die.Get<Image>()) image->SetTakesHits(pickable);
  if (pickable) die.Add<Button>([this, value] { PickDie(value); }, Button::Feedback::None);

  const float size = lesser ? DieSize * Lesser : DieSize;
  Box& box = die.GetOrAdd<Box>();
  box.Place(Platform::Placement::Centred({size, size}, DieSlot(index, Roll().size())));
  return box;
}

}  // namespace Mirabo::UI
