/*
 * Reads a flat JSON object of strings and 32-bit integers into memory and writes changes back on
 * request. Each change goes into both _values, which answers the getters, and _unsaved, which Save
 * replays over the file's current contents. Keys that other processes saved meanwhile reach the
 * new file but not _values.
 */
#include "platform/engine/Preferences.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/runtime/Files.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, Preferences::Value>;

std::optional<Values> Parse(const std::string& text) {
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  Values values;
  // One unsuitable entry rejects the whole file. An integer must survive the trip through 32 bits:
  // 3000000000 comes back as -1294967296, so it does not pass.
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number_integer() && value == value.get<std::int32_t>()) {
      values[key] = value.get<std::int32_t>();
    } else {
      return std::nullopt;
    }
  }
  return values;
}

std::string Serialise(const Values& values) {
  Json json = Json::object();
  for (const auto& [key, value] : values) json[key] = std::visit([](const auto& held) { return Json(held); }, value);
  // Replaces invalid UTF-8, for which dump would otherwise throw an exception that Save does not
  // catch.
  return json.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace) + '\n';
}

void Apply(Values& values, const std::string& key, const std::optional<Preferences::Value>& value) {
  if (value) {
    values[key] = *value;
  } else {
    values.erase(key);
  }
}

template <typename T>
T Lookup(const Values& values, const std::string& key, T absent) {
  const auto found = values.find(key);
  const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
  return value ? *value : absent;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
  if (_file.empty()) return;
  try {
    if (auto values = Parse(ReadFile(_file).value_or("{}"))) {
      _values = std::move(*values);
    } else {
      Log::Warning("The preferences in " + _file.string() + " are damaged; using defaults.");
    }
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Could not read the preferences: ") + failure.what());
  }
}

std::string Preferences::Text(const std::string& key, std::string absent) const {
  return Lookup(_values, key, std::move(absent));
}

std::int32_t Preferences::Integer(const std::string& key, std::int32_t absent) const {
  return Lookup(_values, key, absent);
}

void Preferences::Change(const std::string& key, std::optional<Value> value) {
  Apply(_values, key, value);
  // A deletion is kept as an empty optional, so that Save also erases the key from the file.
  _unsaved[key] = std::move(value);
}

void Preferences::Save() {
  if (_file.empty() || _unsaved.empty()) return;
  try {
    std::filesystem::create_directories(_file.parent_path());
    // Held from the read to the replacement, so that no other holder of the lock can save in
    // between and lose its keys.
    const FileLock lock(_file.string() + ".lock");
    Values merged = Parse(ReadFile(_file).value_or("")).value_or(_values);
    for (const auto& [key, value] : _unsaved) Apply(merged, key, value);
    ReplaceFile(_file, Serialise(merged));
    // Reached only once the file is replaced; after a failure the changes stay for the next Save.
    _unsaved.clear();
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Could not save the preferences: ") + failure.what());
  }
}

}  // namespace Platform
