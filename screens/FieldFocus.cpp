/*
 * Recolours a text field's box and edge as focus comes and goes, starting from the unfocused look;
 * a missing image or edge is passed over.
 */
#include "screens/FieldFocus.h"

namespace Mirabo::UI {

void FieldFocus::OnCreated() {
  if (auto* field = GetNode().Get<TextField>()) {
    Keep(field->FocusChanged.Subscribe([this](bool focused) { Draw(focused); }));
  }
  Draw(false);
}

void FieldFocus::Draw(bool focused) {
  if (auto* box = GetNode().Get<Image>()) box->SetTint(focused ? _colours.FocusedFill : _colours.Fill);
  const Node* edge = GetNode().Child("Edge");
  if (auto* border = edge ? edge->Get<Image>() : nullptr) {
    border->SetTint(focused ? _colours.FocusedBorder : _colours.Border);
  }
}

}  // namespace Mirabo::UI
