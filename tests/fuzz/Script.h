#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What each fuzz target reads: a series of steps, each a control byte, then a length of two bytes, low first, and that
// many bytes; a step that claims more takes what is left, so that a mutation of the last step's length or bytes keeps
// the step. Every meaning of the control byte is the target's own.
namespace Fuzzing {

using ByteView = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

struct Step {
  std::uint8_t Control = 0;
  ByteView Bytes;
};

class ScriptReader {
 public:
  explicit ScriptReader(ByteView script) : _rest(script) {}

  /// Takes the first bytes for the target's own use; fewer when the script is shorter.
  ByteView Head(std::size_t count) {
    const ByteView head = _rest.first(std::min(count, _rest.size()));
    _rest = _rest.subspan(head.size());
    return head;
  }

  std::optional<Step> Next() {
    if (_rest.size() < 3) return std::nullopt;
    const std::size_t length = std::min(_rest[1] | std::size_t{_rest[2]} << 8, _rest.size() - 3);
    const Step step{_rest[0], _rest.subspan(3, length)};
    _rest = _rest.subspan(3 + length);
    return step;
  }

 private:
  ByteView _rest;
};

class ScriptWriter {
 public:
  void Head(ByteView bytes) { _script.insert(_script.end(), bytes.begin(), bytes.end()); }

  void Add(std::uint8_t control, ByteView bytes) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xFFFF);
    _script.push_back(control);
    _script.push_back(static_cast<std::uint8_t>(length));
    _script.push_back(static_cast<std::uint8_t>(length >> 8));
    _script.insert(_script.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  }

  const Bytes& Script() const { return _script; }

 private:
  Bytes _script;
};

}  // namespace Fuzzing
