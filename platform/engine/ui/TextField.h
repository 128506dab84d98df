#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/TextEditor.h"
#include "platform/engine/ui/TextMeasure.h"

namespace Platform {

struct TextFieldStyle {
  Font Face;
  Colour Tint;
  std::string Placeholder;
  Colour PlaceholderTint{0.5f, 0.5f, 0.5f, 1};
  Colour SelectionTint{0.4f, 0.7f, 1, 0.4f};
  Insets Padding = Insets::Sides(32, 24);
  bool Wraps = false;     ///< Otherwise one line, which slides to keep the caret in view.
  std::size_t Limit = 0;  ///< The most UTF-16 units that can be typed; 0 is no limit.
};

/// Editable text without line breaks. It draws its text, placeholder, selection and caret; for a background, add an
/// Image to the node first. A press gives it the focus; a press elsewhere, Enter and the back key take it away.
class TextField final : public Graphic, public PointerTarget {
 public:
  explicit TextField(TextFieldStyle style = {});

  const std::string& Text() const { return _editor.Text(); }
  /// Raises `Changed` as typing would.
  void SetText(std::string_view text);

  bool IsFocused() const { return _focused; }
  /// Does nothing unless the field is live.
  void Focus();
  void Unfocus();

  /// The height of box that shows the whole text at the present width, padding included.
  float PreferredHeight();

  Event<const std::string&> Changed;
  /// Raised by Enter, before `Submitted`. Merely losing the focus does not raise it: that happens under a finger on its
  /// way to something else, which must still be there when the finger lifts.
  Event<const std::string&> EditEnded;
  /// Raised by Enter alone, once the field has let the focus go.
  Event<const std::string&> Submitted;
  Event<bool> FocusChanged;

  void Paint(const Painter& painter) override;

 private:
  friend class Ui;

  /// A run of `_shown`.
  struct Line {
    std::size_t Begin;
    std::size_t End;
  };

  void OnDisabled() override { Unfocus(); }
  void OnPointerDown(Vec2 at) override;
  void OnPointerDrag(Vec2 at) override;

  void NoteFocus(bool focused);
  void Press(KeyPress key);
  void Type(std::string_view text);
  void Compose(std::string_view text);
  void Submit();
  void Edit(const auto& change);

  // Where the text lies, in the field's own space. Positions are offsets into `_shown`.
  void Arrange();
  void BreakLines();
  void KeepCaretInView();
  Rect Viewport() const;
  float TextHeight() const { return static_cast<float>(_lines.size()) * _style.Face.LineHeight(); }
  std::string_view Run(std::size_t begin, std::size_t end) const {
    return std::string_view(_shown).substr(begin, end - begin);
  }
  std::size_t ShownCaret() const { return _editor.Caret() + _composing.size(); }
  std::size_t LineOf(std::size_t position) const;
  float WidthOf(std::size_t begin, std::size_t end) const;
  Rect RunArea(std::size_t line, std::size_t begin, std::size_t end) const;
  Rect CaretArea() const;
  std::size_t PositionAt(Vec2 point) const;
  void PaintPlaceholder(const Painter& painter) const;
  void PaintRuns(const Painter& painter, std::size_t begin, std::size_t end, Colour colour, float heightShare) const;

  TextFieldStyle _style;
  TextEditor _editor;
  std::string _composing;
  std::string _shown;  ///< The text, with what is being composed at the caret.
  std::vector<Line> _lines;
  float _linesWidth = 0;
  Vec2 _slide;      ///< How far the text is moved left and up to keep the caret in view.
  Vec2 _pressedIn;  ///< Where the field stood when the pointer went down on it.
  bool _focused = false;
  double _blinkFrom = 0;
};

}  // namespace Platform
