#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

/// Values that content provides and code asks for by path: a Template, or a picture's name as a std::string.
class Resources {
 public:
  /// Name T at the call, as Find must ask for exactly that type.
  template <typename T>
  void Add(std::string path, std::type_identity_t<T> value) {
    _values.insert_or_assign(std::move(path), std::move(value));
  }

  /// Null when the path holds nothing, or something else.
  template <typename T>
  const T* Find(std::string_view path) const {
    const auto found = _values.find(path);
    return found == _values.end() ? nullptr : std::any_cast<T>(&found->second);
  }

 private:
  std::map<std::string, std::any, std::less<>> _values;
};

}  // namespace Platform
