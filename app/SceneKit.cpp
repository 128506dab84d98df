/*
 * Makes the building blocks of the scenes. Everything starts from `Panel`, which adds a named
 * child with a `Box`; the other functions add a stack, an image, a label or a control to it and
 * dress it in the theme. Containers return the node to build under, while pictures, labels and
 * controls return the component, which the helpers in the header accept just as well.
 */
#include "app/SceneKit.h"

#include "platform/engine/ui/ScrollView.h"
#include "screens/FieldFocus.h"

namespace Mirabo::App {

using Platform::Direction;
using Platform::DrawShape;
using Platform::Stack;
using Platform::StackStyle;

Node& Panel(Node& parent, std::string name, Placement placement) {
  Node& panel = parent.AddChild(std::move(name));
  panel.Add<Box>(placement);
  return panel;
}

Node& Column(Node& parent, std::string name, float gap, Insets padding) {
  Node& column = Panel(parent, std::move(name));
  column.Add<Stack>(StackStyle{.Gap = gap, .Padding = padding});
  return column;
}

Node& Row(Node& parent, std::string name, float gap, Insets padding) {
  Node& row = Panel(parent, std::move(name));
  // Across the row the children are centred at their own heights, where a column leaves that
  // setting at its default.
  row.Add<Stack>(StackStyle{.Runs = Direction::Row, .Gap = gap, .Padding = padding, .Across = Alignment::Middle});
  return row;
}

Node& Card(Node& parent, std::string name, Colour fill) {
  Node& card = Column(parent, std::move(name), Theme::Gap, Insets::All(Theme::Margin));
  // The image sits on the card's own node and not on a child, so the stack does not count it as a
  // line.
  card.Add<Image>(fill, DrawShape{.Radius = Theme::CardRadius});
  return card;
}

Node& ScrollingColumn(Node& parent, std::string name, Insets padding) {
  Node& view = Panel(parent, std::move(name));
  view.Add<Image>(Platform::Transparent);  // So that a drag may start between the rows.
  view.Add<Platform::ScrollView>();
  // What comes back is the inner column. The view that scrolls is its parent, and is the one that
  // bears `name`.
  return Column(view, "Content", Theme::Gap, padding);
}

Node& Dialog(Node& parent, std::string name) {
  // The scrim is what is hidden, not the card that is returned; to show the dialog, activate the
  // card's parent.
  Node& scrim = Hide(Backdrop(parent, std::move(name), Theme::Scrim)).GetNode();
  return Place(Card(scrim, "Card"), Placement::Centred({900, 0}).FittingHeight());
}

// Flexible in both directions, so the same spacer serves in a row and in a column.
Node& Spacer(Node& parent) { return Widen(Heighten(Panel(parent, "Spacer"))); }

Image& Backdrop(Node& parent, std::string name, Colour colour, Placement placement) {
  auto& image = Panel(parent, std::move(name), placement).Add<Image>(colour);
  image.SetBleeds(true);
  return image;
}

Image& Shape(Node& parent, std::string name, Colour colour, float radius, Placement placement) {
  auto& image = Panel(parent, std::move(name), placement).Add<Image>(colour, DrawShape{.Radius = radius});
  // Decoration lets presses through to whatever button it lies on; `Picture` does the same.
  image.SetTakesHits(false);
  return image;
}

Image& Picture(Node& parent, std::string name, std::string picture, Vec2 size, Colour tint) {
  auto& image = Panel(parent, std::move(name)).Add<Image>(std::move(picture), tint);
  image.SetTakesHits(false);
  return Fix(image, size);
}

Label& Text(Node& parent, std::string name, std::string text, const LabelStyle& style) {
  return Panel(parent, std::move(name)).Add<Label>(std::move(text), style);
}

Button& TextButton(Node& parent, std::string name, std::string caption, Action action, Theme::ButtonLook look,
                   std::string icon) {
  Node& node = Panel(parent, std::move(name));
  node.Add<Image>(look.Fill, DrawShape{.Radius = Theme::ControlRadius});
  // Only the height is fixed. The width comes from the content: a caption of 200 with an icon
  // needs 32 + 60 + 20 + 200 + 32 = 344, and without one 264.
  node.Add<SizeHint>().Height = {Theme::ControlHeight};
  node.Add<Stack>(StackStyle{.Runs = Direction::Row,
                             .Gap = 20,
                             .Padding = Insets::Sides(32, 0),
                             .Along = Alignment::Middle,
                             .Across = Alignment::Middle});
  // Without a name no child is made, so there is no empty picture or gap to push the caption off
  // centre.
  if (!icon.empty()) Picture(node, "Icon", std::move(icon), {Theme::IconSize, Theme::IconSize}, look.Caption);
  Text(node, "Caption", std::move(caption), Theme::OneLine({{42, Platform::FontWeight::Bold}, look.Caption}));
  return node.Add<Button>(std::move(action));
}

Button& IconButton(Node& parent, std::string name, std::string icon, Action action, Theme::ButtonLook look) {
  // The disc is 120 across and the icon 60, so the area to press is much larger than what is drawn
  // in it.
  Node& node = Fix(Panel(parent, std::move(name)), {Theme::TouchTarget, Theme::TouchTarget});
  node.Add<Image>(look.Fill, DrawShape{.Radius = Theme::Round});
  Picture(node, "Icon", std::move(icon), {Theme::IconSize, Theme::IconSize}, look.Caption);
  return node.Add<Button>(std::move(action));
}

TextField& Field(Node& parent, std::string name, Platform::TextFieldStyle style) {
  // `style` is the function's own copy. The font and these colours replace whatever the caller
  // set, while the rest, such as the placeholder, is kept.
  style.Face = Theme::Body.Face;
  style.Tint = Theme::Paper;
  style.PlaceholderTint = Theme::Muted;
  style.SelectionTint = Theme::Mint.WithAlpha(0.3f);

  Node& node = Panel(parent, std::move(name), {.Size = {0, Theme::ControlHeight}});
  node.Add<Image>(Theme::Bar, DrawShape{.Radius = Theme::ControlRadius});
  auto& field = node.Add<TextField>(std::move(style));
  // Lies over the field, so it must not take hits, or a press would not reach the text.
  Panel(node, "Edge").Add<Image>(Theme::Border, DrawShape{Theme::ControlRadius, 4}).SetTakesHits(false);
  // The first two colours repeat the fill and the edge given above and the last two differ from
  // them; change the pairs together.
  node.Add<UI::FieldFocus>(UI::FieldFocus::Colours{Theme::Bar, Theme::Border, Theme::Ink, Theme::Mint});
  return field;
}

}  // namespace Mirabo::App
