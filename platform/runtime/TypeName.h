#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

/// A type's name as the source writes it, with its namespaces and template arguments: "Brevon::Types::RingBuffer<int>".
std::string TypeName(const std::type_info& type);
/// The same without either: "RingBuffer".
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Platform
