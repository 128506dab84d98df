#include "util/Utf8EncodingPool.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/runtime/PerThread.h"
#include "platform/runtime/Text.h"

namespace Brevon::Performance {
namespace {

auto& Stack() { return Platform::PerProcess<std::vector<std::unique_ptr<Utf8Encoding>>>(); }

}  // namespace

std::size_t Utf8Encoding::GetBytes(std::string_view text, std::span<std::uint8_t> bytes) const {
  if (!Platform::IsValidUtf8(text)) throw std::invalid_argument("The text is not valid Unicode.");
  if (text.size() > bytes.size()) throw std::invalid_argument("The text does not fit its buffer.");
  std::ranges::copy(Platform::AsBytes(text), bytes.begin());
  return text.size();
}

void Utf8EncodingPool::Returner::operator()(Utf8Encoding* value) const noexcept { Stack().emplace_back(value); }

Utf8EncodingPool::Owner Utf8EncodingPool::Rent() {
  if (Stack().empty()) return Owner(new Utf8Encoding);
  Owner encoding(Stack().back().release());
  Stack().pop_back();
  return encoding;
}

}  // namespace Brevon::Performance
