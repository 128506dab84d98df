#include "util/StringExtensions.h"

#include "platform/runtime/Text.h"
#include "util/Utf8EncodingPool.h"

namespace Brevon::Extensions {
namespace {

std::string WithFirstCharacterMapped(std::string_view prefix, std::string_view name, char32_t (*map)(char32_t)) {
  const auto first = Platform::FirstCharacter(name);
  std::string result;
  result.reserve(prefix.size() + name.size());
  result.append(prefix);
  Platform::AppendCharacter(result, map(first.Code));
  result.append(name.substr(first.Bytes));
  return result;
}

}  // namespace

int GetFirstLetterOrDigitIndex(std::string_view value) {
  for (std::size_t index = 0; index < value.size();) {
    const auto character = Platform::FirstCharacter(value.substr(index));
    if (Platform::IsLetter(character.Code) || Platform::IsDecimalDigit(character.Code)) return static_cast<int>(index);
    index += character.Bytes;
  }
  return UnsetIndex;
}

std::string MemberToPascalCase(std::string_view value) {
  const int index = GetFirstLetterOrDigitIndex(value);
  if (index == UnsetIndex) return std::string(value);
  const auto name = value.substr(index);
  const char32_t first = Platform::FirstCharacter(name).Code;
  if (!Platform::IsLetter(first) || Platform::IsUpperCase(first)) return std::string(value);
  return WithFirstCharacterMapped({}, name, Platform::ToUpperCase);
}

std::string PascalCaseToMember(std::string_view value, std::string_view prefix) {
  const int index = GetFirstLetterOrDigitIndex(value);
  if (index == UnsetIndex) return std::string(value);
  // Of a prefix that the value already has, only what lies before the name is lost and must be put back.
  if (value.size() > prefix.size() && value.starts_with(prefix)) prefix = prefix.substr(0, index);
  return WithFirstCharacterMapped(prefix, value.substr(index), Platform::ToLowerCase);
}

Platform::PooledBytes ToBytesNonAllocated(std::string_view value) {
  Platform::PooledBytes bytes(value.size());
  Performance::Utf8EncodingPool::Rent()->GetBytes(value, bytes);
  return bytes;
}

}  // namespace Brevon::Extensions
