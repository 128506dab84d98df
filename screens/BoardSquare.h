#pragma once

#include "game/rules/Board.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/World.h"
#include "screens/Widgets.h"

namespace Mirabo::UI {

/// A point, a bar square or an off tray: where its checkers stand, and the ring that says one of them can move.
/// A click on its node's hit area is a tap for the board view.
class BoardSquare final : public Component, public Platform::PointerTarget {
 public:
  enum class Owner { Either, White, Black };

  struct Parts {
    /// A point, Board::Bar or Board::Off.
    int Square = 0;
    Owner Shows = Owner::Either;
    /// Optional: with it, the square shows a number in place of a stack.
    Platform::WorldLabel* Count = nullptr;
    /// Optional: shown while that number is above 0.
    Node* Face = nullptr;
    /// Where the first checker stands.
    Node* Anchor = nullptr;
    /// From one checker to the next, in the anchor's space.
    Vec2 Step;
    int Capacity = 5;
    /// The ring; optional. Give it a node of its own, since it is moved onto the top checker.
    Platform::Sprite* Highlight = nullptr;
    Vec2 LightNudge;
    /// Holds the checkers and nothing else.
    Node* Checkers = nullptr;
  };

  explicit BoardSquare(const Parts& parts) : _parts(parts) {}

  int Square() const { return _parts.Square; }
  int Capacity() const { return _parts.Capacity; }
  Node& Checkers() const { return *_parts.Checkers; }
  Owner Shows() const { return _parts.Shows; }
  bool Takes(Game::Side side) const;
  bool Counts() const { return _parts.Count != nullptr; }
  bool IsLit() const { return _parts.Highlight && _parts.Highlight->Enabled(); }

  /// The world position of a checker; 0 is the first.
  Vec2 Place(float index, bool fromFarEnd = false) const;

  void Show(bool lit);
  /// Rings the checker at a world position.
  void LightOn(Vec2 at);
  /// For a square that counts.
  void Tally(int waiting);
  /// Undoes the mirroring of the strip that the number stands on.
  void Upright(float facing);

 private:
  void OnClick() override;

  Parts _parts;
};

}  // namespace Mirabo::UI
