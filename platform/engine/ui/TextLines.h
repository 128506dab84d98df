#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/TextMeasure.h"

namespace Platform {

/// The text made fit to show on one line: valid UTF-8, with a space for each line break or other control character.
std::string SingleLine(std::string_view text);

/// One line of markup that shows any text literally. The only markup there is, "<align=left>", "<align=center>" or
/// "<align=right>", counts once and only at the start of a line; so the text needs no escaping, and stays searchable.
std::string AlignedLine(Alignment alignment, std::string_view text);

/// Removes the alignment tag that a line of markup starts with, if it has one.
std::optional<Alignment> TakeAlignment(std::string_view& line);

/// Where each of the reader's characters starts, and the text's length after them.
std::vector<std::size_t> ClusterBounds(std::string_view text);

/// Breaks a single line into views no wider than `width`: after spaces where it can, else between characters. Together
/// they are the whole text; spaces at a view's end do not count towards its width. There is always one view.
std::vector<std::string_view> WrapLine(std::string_view line, float width, Font font, TextMeasure& measure);

/// The single line as it is if it fits in `width`, else as much of it as does with an ellipsis.
std::string ShortenLine(std::string_view line, float width, Font font, TextMeasure& measure);

}  // namespace Platform
