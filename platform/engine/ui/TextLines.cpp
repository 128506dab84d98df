#include "platform/engine/ui/TextLines.h"

#include <algorithm>
#include <array>

#include "platform/runtime/Text.h"

namespace Platform {
namespace {

constexpr std::array<std::string_view, 3> AlignmentTags{"<align=left>", "<align=center>", "<align=right>"};
constexpr std::string_view Ellipsis = "…";

// A box sized to its text gets that width back with rounding errors, which must not push the last word down.
constexpr float Slack = 0.05f;

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

/// The length of the longest start of the text, in whole characters, that fits; at least one character.
std::size_t FittingBytes(std::string_view text, float width, Font font, TextMeasure& measure) {
  const auto fits = [&](std::size_t bytes) { return measure.Width(text.substr(0, bytes), font) <= width + Slack; };

  // Doubling keeps the work in proportion to the line found, however long the text is.
  std::vector<std::size_t> ends{FirstClusterBytes(text)};
  for (std::size_t wanted = 32; ends.back() < text.size(); wanted *= 2) {
    while (ends.size() < wanted && ends.back() < text.size()) {
      ends.push_back(ends.back() + FirstClusterBytes(text.substr(ends.back())));
    }
    if (!fits(ends.back())) return *(std::partition_point(ends.begin() + 1, ends.end() - 1, fits) - 1);
  }
  return text.size();
}

std::size_t LineBytes(std::string_view text, float width, Font font, TextMeasure& measure) {
  const std::size_t fitting = FittingBytes(text, width, font, measure);
  if (fitting == text.size()) return fitting;
  const std::size_t space = text.rfind(' ', fitting);
  if (space == std::string_view::npos || space < text.find_first_not_of(' ')) return fitting;
  return std::min(text.find_first_not_of(' ', space), text.size());
}

}  // namespace

std::string SingleLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  while (!text.empty()) {
    const Character next = FirstCharacter(text);
    AppendCharacter(line, IsControl(next.Code) ? U' ' : next.Code);
    text.remove_prefix(next.Bytes);
  }
  return line;
}

std::string AlignedLine(Alignment alignment, std::string_view text) {
  return std::string(AlignmentTags[static_cast<std::size_t>(alignment)]) + SingleLine(text);
}

std::optional<Alignment> TakeAlignment(std::string_view& line) {
  const auto tag = std::ranges::find_if(AlignmentTags, [&](std::string_view each) { return line.starts_with(each); });
  if (tag == AlignmentTags.end()) return std::nullopt;
  line.remove_prefix(tag->size());
  return static_cast<Alignment>(tag - AlignmentTags.begin());
}

std::vector<std::size_t> ClusterBounds(std::string_view text) {
  std::vector<std::size_t> bounds{0};
  while (bounds.back() < text.size()) bounds.push_back(bounds.back() + FirstClusterBytes(text.substr(bounds.back())));
  return bounds;
}

std::vector<std::string_view> WrapLine(std::string_view line, float width, Font font, TextMeasure& measure) {
  if (line.empty()) return {line};
  std::vector<std::string_view> lines;
  while (!line.empty()) {
    lines.push_back(line.substr(0, LineBytes(line, width, font, measure)));
    line.remove_prefix(lines.back().size());
  }
  return lines;
}

std::string ShortenLine(std::string_view line, float width, Font font, TextMeasure& measure) {
  if (line.empty() || measure.Width(line, font) <= width + Slack) return std::string(line);
  const std::size_t kept = FittingBytes(line, width - measure.Width(Ellipsis, font), font, measure);
  return std::string(TrimEnd(line.substr(0, kept))).append(Ellipsis);
}

}  // namespace Platform
