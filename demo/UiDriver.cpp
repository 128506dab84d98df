/*
 * Works the interface by object name: it finds a node in the engine, takes the component it needs
 * and reads or operates it. Nodes are looked up again at every call, so no pointer outlives a
 * change of scene. A missing node or component gives false, zero or an empty result, which lets
 * callers poll for things that have yet to appear. `Labels` and `Presence` share `Rows` and differ
 * only in what they add to each name.
 */
#include "demo/UiDriver.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Ui.h"
#include "screens/BoardSquare.h"
#include "screens/FriendsView.h"

namespace Mirabo::UI::UiDriver {
namespace {

using Platform::Engine;

Node* Find(std::string_view objectName) { return Engine::Current().Find(objectName); }

// Accepts null and passes it on, so a failed lookup can go straight in and one check at the end is
// enough.
template <typename T>
T* On(const Node* node) {
  return node ? node->Get<T>() : nullptr;
}

/// The name in each active row, followed by what `suffix` says of that row.
std::vector<std::string> Rows(std::string_view containerName, const auto& suffix) {
  std::vector<std::string> rows;
  const Node* container = Find(containerName);
  if (!container) return rows;
  for (const Node* row : container->Children()) {
    const auto* name = On<Label>(row->Child("Name"));
    if (name && row->ActiveInTree()) rows.push_back(name->Text() + suffix(*row));
  }
  return rows;
}

bool LooksOnline(const Node& row) {
  const auto* dot = On<Platform::Graphic>(row.Child("Dot"));
  if (!dot) return false;
  const Colour shown = dot->Tint();
  const Colour online = FriendsView::OnlineDot;
  float squares = 0;
  for (const float gap : {shown.R - online.R, shown.G - online.G, shown.B - online.B, shown.A - online.A}) {
    squares += gap * gap;
  }
  // Allows for rounding in the colour values: a gap of 0.001 in one channel gives 0.000001,
  // already too much to count as the online colour.
  return squares < 1e-10f;
}

}  // namespace

bool IsShowing(std::string_view panelName) { return Find(panelName) != nullptr; }

// False means that the object or the interface service is missing, or that the press was not
// accepted. `PlayOneMove` relies on this to try the next square.
bool Click(std::string_view objectName) {
  Node* node = Find(objectName);
  auto* ui = Engine::Current().Service<Platform::Ui>();
  return node && ui && ui->Press(*node);
}

bool Type(std::string_view fieldName, const std::string& text) {
  TextField* field = Field(fieldName);
  if (!field) return false;
  field->SetText(text);
  // Setting the text is followed by the event for a finished edit, so listeners hear of the new
  // text. `SearchFor` depends on this when it empties the box.
  field->EditEnded.Raise(text);
  return true;
}

bool Focus(std::string_view fieldName) {
  TextField* field = Field(fieldName);
  if (field) field->Focus();
  return field != nullptr;
}

TextField* Field(std::string_view fieldName) { return On<TextField>(Find(fieldName)); }

// Keeps a missing label apart from an empty one; `Shown` turns both into empty text.
std::optional<std::string> Text(std::string_view objectName) {
  const auto* label = On<Label>(Find(objectName));
  if (!label) return std::nullopt;
  return label->Text();
}

std::vector<std::string> Labels(std::string_view containerName) {
  return Rows(containerName, [](const Node&) { return ""; });
}

std::vector<std::string> Presence(std::string_view containerName) {
  return Rows(containerName, [](const Node& row) { return LooksOnline(row) ? " (online)" : " (offline)"; });
}

int Lit() {
  int lit = 0;
  Engine::Current().SceneRoot().ForEachActive([&](const Node& node) {
    if (const auto* square = node.Get<BoardSquare>(); square && square->IsLit()) ++lit;
  });
  return lit;
}

// Counts every child of the holder, active or not, and gives 0 when there is no holder.
int Dice() {
  const Node* holder = Find("Dice");
  return holder ? static_cast<int>(holder->Children().size()) : 0;
}

}  // namespace Mirabo::UI::UiDriver
