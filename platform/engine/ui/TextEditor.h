#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/ui/Input.h"

namespace Platform {

/// A single line of text with a caret and a selection. Positions are byte offsets; keys move them by whole characters.
class TextEditor {
 public:
  /// `limit` is the most UTF-16 units that typing and pasting may bring the text to; 0 is no limit.
  explicit TextEditor(std::size_t limit = 0) : _limit(limit) {}

  const std::string& Text() const { return _text; }
  /// Leaves the caret at the end.
  void SetText(std::string_view text);

  std::size_t Caret() const { return _caret; }
  std::size_t SelectionBegin() const { return std::min(_anchor, _caret); }
  std::size_t SelectionEnd() const { return std::max(_anchor, _caret); }
  bool HasSelection() const { return _anchor != _caret; }
  void MoveCaret(std::size_t to, bool selecting);

  /// Replaces the selection.
  void Insert(std::string_view text);
  /// Acts on the keys that need no knowledge of where lines break, and ignores the others.
  void Press(KeyPress key, Clipboard& clipboard);

 private:
  std::size_t Before(bool byWord) const;
  std::size_t After(bool byWord) const;
  void EraseSelectionOrTo(std::size_t position);

  std::size_t _limit;
  std::string _text;
  std::size_t _caret = 0;
  std::size_t _anchor = 0;  ///< The end of the selection that stays put.
};

}  // namespace Platform
