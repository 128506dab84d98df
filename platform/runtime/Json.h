#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

struct JsonField {
  std::string_view Name;
  std::variant<std::string_view, std::int32_t> Value;
};

/// One JSON object on one line, with the fields in the order given. Invalid UTF-8 is repaired.
std::string ToJson(std::initializer_list<JsonField> fields);

}  // namespace Platform
