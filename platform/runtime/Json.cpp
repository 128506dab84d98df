/*
 * Builds a JSON object in memory and writes it as text; ordered_json keeps the order of insertion.
 */
#include "platform/runtime/Json.h"

#include <nlohmann/json.hpp>

namespace Platform {

std::string ToJson(std::initializer_list<JsonField> fields) {
  using Json = nlohmann::ordered_json;
  Json object = Json::object();
  for (const JsonField& field : fields) {
    // A repeated name keeps its first place and takes the last value.
    std::visit([&](auto value) { object[std::string(field.Name)] = value; }, field.Value);
  }
  constexpr int OnOneLine = -1;
  return object.dump(OnOneLine, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace Platform
