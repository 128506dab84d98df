#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {

/// Keeps values up to a total of their `Bytes()`, dropping those that have gone unused for longest.
template <typename Value>
class BoundedCache {
 public:
  explicit BoundedCache(std::size_t budget) : _budget(budget) {}

  /// The value under the key, from `make()` if it is not held. Valid until the next call, even when over the budget.
  const Value& Get(std::string_view key, const auto& make) {
    if (const auto found = _byKey.find(key); found != _byKey.end()) {
      _recent.splice(_recent.begin(), _recent, found->second);
    } else {
      _recent.push_front({std::string(key), make()});
      _byKey.emplace(_recent.front().Key, _recent.begin());
      _bytes += _recent.front().Held.Bytes();
      while (_bytes > _budget && _recent.size() > 1) DropOldest();
    }
    return _recent.front().Held;
  }

  void Clear() {
    while (!_recent.empty()) DropOldest();
  }

 private:
  struct Entry {
    std::string Key;
    Value Held;
  };

  void DropOldest() {
    _bytes -= _recent.back().Held.Bytes();
    _byKey.erase(_recent.back().Key);
    _recent.pop_back();
  }

  std::size_t _budget;
  std::size_t _bytes = 0;
  std::list<Entry> _recent;  ///< The last used first.
  std::unordered_map<std::string_view, typename std::list<Entry>::iterator> _byKey;
};

}  // namespace Platform
