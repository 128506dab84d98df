#pragma once

#include <functional>
#include <string>

#include "app/Theme.h"
#include "platform/engine/ui/Stack.h"
#include "screens/Widgets.h"

// The words that scene content is written in. Each adds one named child to `parent`, dressed in the theme. Under a row
// or a column the child takes its place in the line; anywhere else it fills its parent until it is given a `Place`.
namespace Mirabo::App {

using Platform::Alignment;
using Platform::Box;
using Platform::Button;
using Platform::Colour;
using Platform::Image;
using Platform::Insets;
using Platform::Label;
using Platform::LabelStyle;
using Platform::Node;
using Platform::Placement;
using Platform::SizeHint;
using Platform::TextField;
using Platform::Vec2;

using Action = std::function<void()>;

// Containers.
Node& Panel(Node& parent, std::string name, Placement placement = {});
/// Its children are as wide as it is.
Node& Column(Node& parent, std::string name, float gap = Theme::Gap, Insets padding = {});
/// Its children keep their own heights, around its middle.
Node& Row(Node& parent, std::string name, float gap = Theme::Gap, Insets padding = {});
/// A column on a rounded surface.
Node& Card(Node& parent, std::string name, Colour fill = Theme::Surface);
/// Gives the column that scrolls; `name` is the view's.
Node& ScrollingColumn(Node& parent, std::string name, Insets padding = Insets::All(Theme::Margin));
/// A hidden scrim that stops the pointer, with a card in its middle. Gives the card; `name` is the scrim's.
Node& Dialog(Node& parent, std::string name);
/// Takes the spare room of the row or column that it is in.
Node& Spacer(Node& parent);

// What is seen. Of these only a backdrop stops the pointer.
/// Reaches both edges of a wide window.
Image& Backdrop(Node& parent, std::string name, Colour colour, Placement placement = {});
Image& Shape(Node& parent, std::string name, Colour colour, float radius, Placement placement = {});
/// Keeps its size in a row or a column, and otherwise stands in its parent's middle.
Image& Picture(Node& parent, std::string name, std::string picture, Vec2 size, Colour tint = {});
Label& Text(Node& parent, std::string name, std::string text, const LabelStyle& style = Theme::Body);

// Controls.
/// As high as Theme::ControlHeight; in a row, as wide as its caption needs. The label is its child "Caption".
Button& TextButton(Node& parent, std::string name, std::string caption, Action action,
                   Theme::ButtonLook look = Theme::Primary, std::string icon = {});
/// A disc as large as Theme::TouchTarget.
Button& IconButton(Node& parent, std::string name, std::string icon, Action action,
                   Theme::ButtonLook look = Theme::Secondary);
/// Lights its edge while it has the focus. Of the style, the theme sets the font and the colours.
TextField& Field(Node& parent, std::string name, Platform::TextFieldStyle style);

// Adjustments, which give back what they were given: a node or any component on it.
inline Node& NodeOf(Node& node) { return node; }
inline Node& NodeOf(const Platform::Component& component) { return component.GetNode(); }

template <typename T>
T& Place(T& part, const Placement& placement) {
  NodeOf(part).template GetOrAdd<Box>().Place(placement);
  return part;
}

/// Takes an equal share of its row's spare width, whatever it holds.
template <typename T>
T& Widen(T& part) {
  NodeOf(part).template GetOrAdd<SizeHint>().Width = {.Preferred = 0, .Flexible = 1};
  return part;
}

/// Takes an equal share of its column's spare height, whatever it holds.
template <typename T>
T& Heighten(T& part) {
  NodeOf(part).template GetOrAdd<SizeHint>().Height = {.Preferred = 0, .Flexible = 1};
  return part;
}

/// Has exactly this size in a row or a column, in the middle of the line.
template <typename T>
T& Fix(T& part, Vec2 size) {
  auto& hint = NodeOf(part).template GetOrAdd<SizeHint>();
  hint.Width = {size.X};
  hint.Height = {size.Y};
  hint.Across = Alignment::Middle;
  return Place(part, Placement::Centred(size));
}

/// Leaves its row or column and hangs by its own anchors.
template <typename T>
T& Pin(T& part, const Placement& placement) {
  NodeOf(part).template GetOrAdd<SizeHint>().Loose = true;
  return Place(part, placement);
}

template <typename T>
T& Hide(T& part) {
  NodeOf(part).SetActive(false);
  return part;
}

}  // namespace Mirabo::App
