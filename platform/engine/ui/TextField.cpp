#include "platform/engine/ui/TextField.h"

#include <utility>

#include "platform/engine/ui/TextLines.h"
#include "platform/engine/ui/Ui.h"

namespace Platform {

TextField::TextField(TextFieldStyle style)
    : Graphic(style.Tint, true), _style(std::move(style)), _editor(_style.Limit) {}

void TextField::Edit(const auto& change) {
  const std::string before = Text();
  change();
  _blinkFrom = Time().Unscaled();
  // A copy, as a handler may set the text again.
  if (Text() != before) Changed.Raise(std::string(Text()));
}

void TextField::SetText(std::string_view text) {
  _composing.clear();
  Edit([&] { _editor.SetText(text); });
}

void TextField::Focus() {
  if (IsLive()) Ui::Of(*this).SetFocus(this);
}

void TextField::Unfocus() {
  // The engine's last nodes are disabled after its Ui has gone.
  Ui* ui = GetEngine().Service<Ui>();
  if (ui && _focused) ui->SetFocus(nullptr);
}

void TextField::NoteFocus(bool focused) {
  if (std::exchange(_focused, focused) == focused) return;
  _composing.clear();
  _blinkFrom = Time().Unscaled();
  if (!focused) _editor.MoveCaret(_editor.Caret(), false);
  FocusChanged.Raise(focused);
}

void TextField::OnPointerDown(Vec2 at) {
  _composing.clear();
  Arrange();
  Edit([&] { _editor.MoveCaret(PositionAt(at), false); });
  _pressedIn = GetNode().WorldPosition();
  Focus();
}

void TextField::OnPointerDrag(Vec2 at) {
  // Taking the focus may have moved the field from under the pointer, which is no wish to select.
  if (!_focused || !_composing.empty() || GetNode().WorldPosition() != _pressedIn) return;
  Arrange();
  Edit([&] { _editor.MoveCaret(PositionAt(at), true); });
}

void TextField::Press(KeyPress key) {
  // While text is being composed, the keys are the input method's.
  if (!_composing.empty()) return;
  if (key.Pressed == Key::Enter) return Submit();

  if (key.Pressed == Key::Up || key.Pressed == Key::Down) {
    Arrange();
    const Vec2 step{0, key.Pressed == Key::Up ? _style.Face.LineHeight() : -_style.Face.LineHeight()};
    Edit([&] { _editor.MoveCaret(PositionAt(CaretArea().Centre() + step), key.Shift); });
  } else {
    Edit([&] { _editor.Press(key, Ui::Of(*this)._clipboard); });
  }
}

void TextField::Type(std::string_view text) {
  _composing.clear();
  Edit([&] { _editor.Insert(text); });
}

void TextField::Compose(std::string_view text) {
  if (!text.empty()) Type({});
  _composing = SingleLine(text);
}

void TextField::Submit() {
  const std::string text = Text();
  Unfocus();
  EditEnded.Raise(text);
  Submitted.Raise(text);
}

}  // namespace Platform
