/*
 * Demangles a type's runtime name, then cuts that text down to the bare class by dropping template
 * arguments and scopes.
 */
#include "platform/runtime/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string TypeName(const std::type_info& type) {
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  return name ? name.get() : type.name();
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string name;
  // Arguments must go before the search for the last colon, as they may hold scopes: "A::B<C::D>"
  // becomes "A::B", then "B".
  int depth = 0;
  for (const char letter : TypeName(type)) {
    if (letter == '<') ++depth;
    if (depth == 0) name += letter;
    if (letter == '>') --depth;
  }
  const auto scope = name.rfind(':');
  return scope == std::string::npos ? name : name.substr(scope + 1);
}

}  // namespace Platform
