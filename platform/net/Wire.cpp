#include "platform/net/Wire.h"

#include <limits>

#include "platform/runtime/Text.h"

namespace Platform {
namespace {

constexpr int GroupBits = 7;
constexpr std::uint8_t MoreFollows = 0x80;
constexpr int MostGroups = 5;

}  // namespace

void WireWriter::Write(std::uint16_t key) {
  _bytes.push_back(static_cast<std::uint8_t>(key));
  _bytes.push_back(static_cast<std::uint8_t>(key >> 8));
}

void WireWriter::Write(std::int32_t value) {
  auto zigZag = (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
  for (; zigZag >= MoreFollows; zigZag >>= GroupBits) _bytes.push_back(static_cast<std::uint8_t>(zigZag | MoreFollows));
  _bytes.push_back(static_cast<std::uint8_t>(zigZag));
}

void WireWriter::Write(const std::string& text) {
  const std::string valid = RepairUtf8(text);
  Write(static_cast<std::int32_t>(valid.size()));
  _bytes.insert(_bytes.end(), valid.begin(), valid.end());
}

void WireReader::ExpectEnd() const {
  if (!_rest.empty()) throw ProtocolError("bytes follow the last field");
}

ByteView WireReader::Take(std::size_t count) {
  if (count > _rest.size()) throw ProtocolError("a field is cut short");
  const ByteView taken = _rest.first(count);
  _rest = _rest.subspan(count);
  return taken;
}

std::optional<std::size_t> WireReader::ReadCount() {
  const auto count = Next<std::int32_t>();
  if (count == -1) return std::nullopt;
  if (count < 0 || static_cast<std::size_t>(count) > _rest.size()) throw ProtocolError("a count is out of range");
  return count;
}

void WireReader::Read(bool& value) { value = Take(1)[0] == 1; }

void WireReader::Read(std::uint16_t& key) {
  const ByteView bytes = Take(2);
  key = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void WireReader::Read(std::int32_t& value) {
  std::uint64_t zigZag = 0;
  for (int group = 0; group < MostGroups; ++group) {
    const std::uint8_t byte = Take(1)[0];
    zigZag |= static_cast<std::uint64_t>(byte & ~MoreFollows) << (group * GroupBits);
    if (byte & MoreFollows) continue;
    if (zigZag > std::numeric_limits<std::uint32_t>::max()) break;
    value = static_cast<std::int32_t>((zigZag >> 1) ^ -(zigZag & 1));
    return;
  }
  throw ProtocolError("a number is too long");
}

void WireReader::Read(NullableText& text) {
  text.reset();
  const auto length = ReadCount();
  if (!length) return;
  const std::string_view bytes = AsText(Take(*length));
  if (!IsValidUtf8(bytes)) throw ProtocolError("a text is not UTF-8");
  text.emplace(bytes);
}

}  // namespace Platform
