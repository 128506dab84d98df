#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 throughout. No function here fails on invalid bytes: each counts as one replacement character.
namespace Platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

struct Character {
  char32_t Code = ReplacementCharacter;
  std::size_t Bytes = 1;
  bool Valid = false;
};

/// The character that a non-empty text begins with.
Character FirstCharacter(std::string_view text);
void AppendCharacter(std::string& text, char32_t code);
constexpr bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/// The length in bytes of what a reader takes for the first character of a non-empty text: a letter with its accents,
/// a flag, a joined emoji.
std::size_t FirstClusterBytes(std::string_view text);

bool IsValidUtf8(std::string_view text);
/// The text with a replacement character in place of each invalid byte.
std::string RepairUtf8(std::string_view text);

std::size_t Utf16Length(std::string_view text);
/// The longest run of whole characters at the start of the text that fits in so many UTF-16 units.
std::string_view CutToUtf16(std::string_view text, std::size_t units);

/// Unicode's classes and its simple case mapping, whatever the locale.
bool IsLetter(char32_t code);
bool IsDecimalDigit(char32_t code);
bool IsUpperCase(char32_t code);
char32_t ToUpperCase(char32_t code);
char32_t ToLowerCase(char32_t code);
std::string ToLowerCase(std::string_view text);

/// White space is Unicode's, so a no-break or an ideographic space counts.
bool IsWhiteSpace(char32_t code);
std::string_view Trim(std::string_view text);
std::string_view TrimEnd(std::string_view text);
inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }

/// Keeps empty fields: n separators give n + 1 views into the text.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Two lower-case digits a byte.
std::string ToHex(std::span<const std::uint8_t> bytes);

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Reads a decimal number with an optional sign and surrounding ASCII white space; nothing when it does not fit T.
template <std::integral T = std::int32_t>
std::optional<T> ParseInteger(std::string_view text) {
  constexpr std::string_view Spaces = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(Spaces);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(Spaces) - first + 1);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

/// Reads a finite decimal fraction with an optional sign, exponent and surrounding white space.
std::optional<double> ParseReal(std::string_view text);

}  // namespace Platform
