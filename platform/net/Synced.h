#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/net/NetworkObject.h"

namespace Platform {

/// A value of any field type that only the server sets. Observers get its last value of each tick.
template <typename T>
class Synced final : SyncedMember {
 public:
  Synced(NetworkObject& owner, int index, T initial = {}) : SyncedMember(owner, index), _value(std::move(initial)) {}

  const T& Get() const { return _value; }

  void Set(const T& value) {
    if (value == _value) return;
    _value = value;
    MarkChanged();
  }

 private:
  void WriteAll(WireWriter& wire) const override { wire(_value); }
  void WriteChanges(WireWriter& wire) override { wire(_value); }
  void Read(WireReader& wire) override { _value = wire.Next<T>(); }

  T _value;
};

/// A list that only the server changes, by adding at the back and removing at the front.
/// A change travels as the number of items removed and the items added.
template <typename T>
class SyncedList final : SyncedMember {
 public:
  SyncedList(NetworkObject& owner, int index) : SyncedMember(owner, index) {}

  const std::vector<T>& Items() const { return _items; }

  void Add(T item) {
    _items.push_back(std::move(item));
    MarkChanged();
  }

  void RemoveFirst() {
    if (_items.empty()) return;
    _items.erase(_items.begin());
    _removed = std::min(_removed + 1, _published);
    MarkChanged();
  }

 private:
  void WriteAll(WireWriter& wire) const override { wire(0, _items); }

  void WriteChanges(WireWriter& wire) override {
    wire(_removed, std::vector<T>(_items.begin() + (_published - _removed), _items.end()));
    _published = static_cast<int>(_items.size());
    _removed = 0;
  }

  void Read(WireReader& wire) override {
    const int removed = wire.Next<int>();
    const auto added = wire.Next<std::vector<T>>();
    if (removed < 0 || removed > std::ssize(_items)) throw ProtocolError("a list change does not fit the list");
    _items.erase(_items.begin(), _items.begin() + removed);
    _items.insert(_items.end(), added.begin(), added.end());
  }

  std::vector<T> _items;
  /// How many items the observers hold, and how many of those are gone here.
  int _published = 0;
  int _removed = 0;
};

}  // namespace Platform
