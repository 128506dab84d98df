/*
 * Handles UTF-8 text one code point at a time, with utf8proc for decoding and character
 * properties. FirstCharacter decodes, and Take builds on it to walk a view forward, which most of
 * the loops here rely on. Functions that return views point into the caller's text, which must
 * outlive them.
 */
#include "platform/runtime/Text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {
namespace {

/// Removes the first character from a non-empty text and returns it.
Character Take(std::string_view& text) {
  // The loops over Take end only if Bytes is above zero for invalid input as well.
  const Character character = FirstCharacter(text);
  text.remove_prefix(character.Bytes);
  return character;
}

// Codes above U+FFFF need a surrogate pair: U+1F600 counts 2, "a" counts 1.
std::size_t Utf16Units(char32_t code) { return code > 0xFFFF ? 2 : 1; }

}  // namespace

Character FirstCharacter(std::string_view text) {
  utf8proc_int32_t code = 0;
  // No UTF-8 sequence is longer than 4 bytes.
  const auto length = static_cast<utf8proc_ssize_t>(std::min<std::size_t>(text.size(), 4));
  const auto bytes = utf8proc_iterate(AsBytes(text).data(), length, &code);
  // Negative for an invalid sequence, zero for an empty text.
  if (bytes <= 0) return {};
  return {static_cast<char32_t>(code), static_cast<std::size_t>(bytes), true};
}

void AppendCharacter(std::string& text, char32_t code) {
  std::array<std::uint8_t, 4> bytes{};
  // The count is 0 for a code beyond U+10FFFF, and nothing is appended.
  const auto count = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes.data());
  text += AsText(std::span(bytes).first(static_cast<std::size_t>(count)));
}

std::size_t FirstClusterBytes(std::string_view text) {
  Character last = FirstCharacter(text);
  std::size_t bytes = last.Bytes;
  // Carries what the pair of neighbours alone cannot tell, such as whether a regional indicator
  // opens a flag or completes one.
  utf8proc_int32_t state = 0;
  while (bytes < text.size()) {
    const Character next = FirstCharacter(text.substr(bytes));
    const auto before = static_cast<utf8proc_int32_t>(last.Code);
    // "e" followed by U+0301 has no break between them, so the cluster is 1 + 2 = 3 bytes.
    if (utf8proc_grapheme_break_stateful(before, static_cast<utf8proc_int32_t>(next.Code), &state)) break;
    bytes += next.Bytes;
    last = next;
  }
  return bytes;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    if (!Take(text).Valid) return false;
  }
  return true;
}

std::string RepairUtf8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size());
  while (!text.empty()) AppendCharacter(repaired, Take(text).Code);
  return repaired;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  while (!text.empty()) units += Utf16Units(Take(text).Code);
  return units;
}

std::string_view CutToUtf16(std::string_view text, std::size_t units) {
  std::size_t kept = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const Character next = Take(rest);
    // A surrogate pair is kept whole or dropped: "a" and U+1F600 cut to 2 units leave just "a",
    // since 1 unit remains and 2 are needed.
    if (Utf16Units(next.Code) > units) break;
    units -= Utf16Units(next.Code);
    kept += next.Bytes;
  }
  return text.substr(0, kept);
}

bool IsLetter(char32_t code) {
  const auto category = utf8proc_category(code);
  // Relies on utf8proc numbering the five letter categories, LU, LL, LT, LM and LO, in a row.
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsDecimalDigit(char32_t code) { return utf8proc_category(code) == UTF8PROC_CATEGORY_ND; }
bool IsUpperCase(char32_t code) { return utf8proc_category(code) == UTF8PROC_CATEGORY_LU; }
char32_t ToUpperCase(char32_t code) { return utf8proc_toupper(code); }
char32_t ToLowerCase(char32_t code) { return utf8proc_tolower(code); }

bool IsWhiteSpace(char32_t code) {
  // Unicode classes these as control characters, so the categories below would miss them.
  if ((code >= U'\t' && code <= U'\r') || code == 0x85) return true;
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
}

std::string ToLowerCase(std::string_view text) {
  std::string lower;
  while (!text.empty()) AppendCharacter(lower, ToLowerCase(Take(text).Code));
  return lower;
}

std::string_view TrimEnd(std::string_view text) {
  std::size_t kept = 0;
  for (std::string_view rest = text; !rest.empty();) {
    // UTF-8 is decoded from the front, so this notes the end of each character that is not white
    // space. For "a b" with two trailing blanks, kept goes 1, then 3, and stays there.
    if (!IsWhiteSpace(Take(rest).Code)) kept = text.size() - rest.size();
  }
  return text.substr(0, kept);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(FirstCharacter(text).Code)) Take(text);
  return TrimEnd(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  // "a,,b" gives "a", "" and "b"; an empty text gives one empty field.
  for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  fields.push_back(text);
  return fields;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view Digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The high half comes first: 0xAF becomes "af".
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return hex;
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts a minus but no plus. "+5" loses its sign here, while "+-5" keeps it
  // and is refused below.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "1.5x" fails; "inf" and "nan" are read by from_chars and
  // refused here.
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace Platform
