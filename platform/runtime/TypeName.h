#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

/// A type's name as the source writes it, namespaces and template arguments too: "Platform::Handle<Platform::Node>".
std::string TypeName(const std::type_info& type);
/// The same without either: "Handle".
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Platform
