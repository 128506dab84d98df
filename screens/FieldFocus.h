#pragma once

#include "screens/Widgets.h"

namespace Mirabo::UI {

/// Recolours the image on a text field's node, and that of its child "Edge", while the field has the focus.
class FieldFocus final : public Component {
 public:
  struct Colours {
    Colour Fill;
    Colour Border;
    Colour FocusedFill;
    Colour FocusedBorder;
  };

  explicit FieldFocus(const Colours& colours) : _colours(colours) {}

 private:
  void OnCreated() override;
  void Draw(bool focused);

  Colours _colours;
};

}  // namespace Mirabo::UI
