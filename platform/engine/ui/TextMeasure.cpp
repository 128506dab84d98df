#include "platform/engine/ui/TextMeasure.h"

#include <algorithm>

#include "platform/runtime/Text.h"

namespace Platform {

float FixedAdvanceMeasure::Width(std::string_view text, Font font) {
  const auto characters = std::ranges::count_if(text, [](char byte) { return !IsContinuationByte(byte); });
  return static_cast<float>(characters) * font.Size / 2;
}

}  // namespace Platform
