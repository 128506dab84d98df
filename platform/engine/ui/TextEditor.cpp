#include "platform/engine/ui/TextEditor.h"

#include "platform/engine/ui/TextLines.h"
#include "platform/runtime/Text.h"

namespace Platform {

void TextEditor::SetText(std::string_view text) {
  _text = SingleLine(text);
  MoveCaret(_text.size(), false);
}

void TextEditor::MoveCaret(std::size_t to, bool selecting) {
  _caret = std::min(to, _text.size());
  if (!selecting) _anchor = _caret;
}

void TextEditor::Insert(std::string_view text) {
  const std::size_t at = SelectionBegin();
  _text.erase(at, SelectionEnd() - at);

  const std::string line = SingleLine(text);
  std::string_view taken = line;
  if (_limit > 0) taken = CutToUtf16(line, _limit - std::min(_limit, Utf16Length(_text)));
  _text.insert(at, taken);
  MoveCaret(at + taken.size(), false);
}

void TextEditor::Press(KeyPress key, Clipboard& clipboard) {
  const bool collapses = HasSelection() && !key.Shift;
  switch (key.Pressed) {
    case Key::Left: MoveCaret(collapses ? SelectionBegin() : Before(key.ByWord), key.Shift); break;
    case Key::Right: MoveCaret(collapses ? SelectionEnd() : After(key.ByWord), key.Shift); break;
    case Key::Home: MoveCaret(0, key.Shift); break;
    case Key::End: MoveCaret(_text.size(), key.Shift); break;
    case Key::Backspace: EraseSelectionOrTo(Before(key.ByWord)); break;
    case Key::Delete: EraseSelectionOrTo(After(key.ByWord)); break;
    case Key::SelectAll:
      _anchor = 0;
      _caret = _text.size();
      break;
    case Key::Copy:
    case Key::Cut:
      if (HasSelection()) clipboard.Write(_text.substr(SelectionBegin(), SelectionEnd() - SelectionBegin()));
      if (key.Pressed == Key::Cut) Insert({});
      break;
    case Key::Paste: Insert(clipboard.Read()); break;
    default: break;
  }
}

std::size_t TextEditor::Before(bool byWord) const {
  if (_caret == 0) return 0;
  const std::string_view before = std::string_view(_text).substr(0, _caret);
  if (!byWord) return *(ClusterBounds(before).end() - 2);
  const std::size_t space = TrimEnd(before).rfind(' ');
  return space == std::string_view::npos ? 0 : space + 1;
}

std::size_t TextEditor::After(bool byWord) const {
  if (_caret == _text.size()) return _caret;
  if (!byWord) return _caret + FirstClusterBytes(std::string_view(_text).substr(_caret));
  return std::min(_text.find(' ', _text.find_first_not_of(' ', _caret)), _text.size());
}

void TextEditor::EraseSelectionOrTo(std::size_t position) {
  if (!HasSelection()) _anchor = position;
  Insert({});
}

}  // namespace Platform
