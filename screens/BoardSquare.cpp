/*
 * Places checkers on one square of the board, shows its highlight and count, and passes clicks to
 * the current BoardView. The highlight, count and face are optional and skipped when absent.
 */
#include "screens/BoardSquare.h"

#include <fmt/core.h>

#include "screens/BoardView.h"

namespace Mirabo::UI {

bool BoardSquare::Takes(Game::Side side) const {
  return Shows() == Owner::Either || Shows() == (side == Game::Side::White ? Owner::White : Owner::Black);
}

Vec2 BoardSquare::Place(float index, bool fromFarEnd) const {
  // Counts from the other end: with a capacity of 5, index 0 becomes 4.
  if (fromFarEnd) index = static_cast<float>(Capacity() - 1) - index;
  return _parts.Anchor->WorldTransform().Point(_parts.Step * index);
}

void BoardSquare::Show(bool lit) {
  if (_parts.Highlight) _parts.Highlight->SetEnabled(lit);
}

void BoardSquare::LightOn(Vec2 at) {
  Show(true);
  if (_parts.Highlight) _parts.Highlight->GetNode().SetWorldPosition(at - _parts.LightNudge);
}

void BoardSquare::Tally(int waiting) {
  if (_parts.Count) _parts.Count->SetText(fmt::format("{:02}", waiting));
  if (_parts.Face) _parts.Face->SetActive(waiting > 0);
}

void BoardSquare::Upright(float facing) {
  if (_parts.Count) _parts.Count->GetNode().SetScale({facing, 1});
}

void BoardSquare::OnClick() {
  // With no current view, the click is ignored.
  if (auto* view = BoardView::Current()) view->Tap(Square());
}

}  // namespace Mirabo::UI
