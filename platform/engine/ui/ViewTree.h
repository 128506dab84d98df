#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"

namespace Platform {

class Box;
class Button;
class Camera;
class Graphic;
class Group;
class Label;
class Painter;
class ScrollView;
class SizeHint;
class Stack;
class WorldGraphic;

/// An active node of a canvas, with its widgets looked up.
struct View {
  Node* Owner = nullptr;
  Box* Frame = nullptr;
  Stack* Lineup = nullptr;
  SizeHint* Hint = nullptr;
  Label* Caption = nullptr;
  ScrollView* Scroller = nullptr;
  Group* Veil = nullptr;
  Button* Control = nullptr;
  std::vector<Graphic*> Graphics;
  std::vector<View> Children;
};

/// The Ui's index of all that can be seen, so that a frame in which the tree stays the same searches no node.
/// Refresh it before each use: it holds plain pointers.
class ViewTree {
 public:
  void Refresh(Engine& engine);

  Camera* ActiveCamera() const { return _camera; }

  void LayOut(Vec2 canvasSize);
  /// The painter, and the point below, are in canvas space.
  void Paint(const Painter& painter) const;
  Node* HitTest(Vec2 point) const;

 private:
  struct Layer {
    int Order;
    View Root;
  };

  void Collect(Node& node);
  std::vector<WorldGraphic*> WorldBackToFront() const;
  void PaintWorld(const Painter& painter) const;
  Node* HitWorld(Vec2 point) const;

  std::optional<std::uint64_t> _revision;
  std::vector<Layer> _behindWorld;
  std::vector<WorldGraphic*> _world;
  std::vector<Layer> _overWorld;
  Camera* _camera = nullptr;
};

}  // namespace Platform
