#pragma once

#include <string>
#include <typeinfo>

namespace Brevon {

/// A type's name with its namespaces and template arguments.
std::string FullTypeName(const std::type_info& type);
/// A type's name without either: "RingBuffer".
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Brevon
