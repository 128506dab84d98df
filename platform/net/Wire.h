#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The field encoding. A record lists its fields once, and that list both writes and reads it:
//
//   struct Greeting {
//     NullableText Name;
//     std::int32_t Age = 0;
//     void Fields(auto& wire) { wire(Name, Age); }
//   };
//
// A field is a bool, a 32-bit integer, an enumeration, a text, a list or another record. See docs/protocol.md.
namespace Platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Missing and empty differ on the wire. A plain std::string field reads a missing text as empty.
using NullableText = std::optional<std::string>;
template <typename T>
using NullableList = std::optional<std::vector<T>>;

/// A peer sent something that no honest peer sends.
struct ProtocolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T>
concept WireEnum = std::is_enum_v<T>;
template <typename T, typename Wire>
concept WireRecord = requires(T record, Wire& wire) {
  record.Fields(wire);
};

class WireWriter {
 public:
  void operator()(const auto&... fields) { (Write(fields), ...); }

  const Bytes& Written() const { return _bytes; }

 private:
  void Write(std::same_as<bool> auto value) { _bytes.push_back(value ? 1 : 0); }
  void Write(std::uint16_t key);
  void Write(std::int32_t value);
  void Write(WireEnum auto value) { Write(static_cast<std::int32_t>(value)); }
  /// Invalid UTF-8 is repaired, since a reader would refuse it.
  void Write(const std::string& text);

  template <typename T>
  void Write(const std::vector<T>& list) {
    Write(static_cast<std::int32_t>(list.size()));
    for (const T& element : list) Write(element);
  }

  template <typename T>
  void Write(const std::optional<T>& textOrList) {
    textOrList ? Write(*textOrList) : Write(-1);
  }

  template <WireRecord<WireWriter> T>
  void Write(const T& record) {
    // Fields also serves the reader, so it cannot be const; given a writer it changes nothing.
    const_cast<T&>(record).Fields(*this);
  }

  Bytes _bytes;
};

/// Reads from bytes that it does not own. Throws ProtocolError on bad input, and allocates only for what is really
/// there.
class WireReader {
 public:
  explicit WireReader(ByteView bytes) : _rest(bytes) {}

  void operator()(auto&... fields) { (Read(fields), ...); }

  template <typename T>
  T Next() {
    T value{};
    Read(value);
    return value;
  }

  ByteView Rest() const { return _rest; }
  void ExpectEnd() const;

 private:
  ByteView Take(std::size_t count);
  /// The length of a text or list, checked against the bytes left; nothing for a missing one.
  std::optional<std::size_t> ReadCount();

  void Read(bool& value);
  void Read(std::uint16_t& key);
  void Read(std::int32_t& value);
  void Read(NullableText& text);
  void Read(std::string& text) { text = Next<NullableText>().value_or(""); }
  void Read(WireRecord<WireReader> auto& record) { record.Fields(*this); }

  template <WireEnum T>
  void Read(T& value) {
    value = static_cast<T>(Next<std::int32_t>());
  }

  template <typename T>
  void Read(NullableList<T>& list) {
    list.reset();
    const auto count = ReadCount();
    if (!count) return;
    list.emplace();
    while (list->size() < *count) list->push_back(Next<T>());
  }

  template <typename T>
  void Read(std::vector<T>& list) {
    list = Next<NullableList<T>>().value_or(std::vector<T>());
  }

  ByteView _rest;
};

Bytes Encode(const auto&... fields) {
  WireWriter writer;
  writer(fields...);
  return writer.Written();
}

/// The value that the bytes hold, with nothing after it.
template <typename T>
T Decode(ByteView bytes) {
  WireReader reader(bytes);
  T value = reader.Next<T>();
  reader.ExpectEnd();
  return value;
}

}  // namespace Platform
