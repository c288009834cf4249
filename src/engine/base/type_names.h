#pragma once

#include <string>
#include <typeinfo>

namespace kvr::engine {

/// The name of a C++ type with its scopes joined by dots: "kvr.engine.Transform".
std::string DottedNameOf(const std::type_info& type);

/// The name of a C++ type without its scopes and template arguments: "Transform".
std::string SimpleNameOf(const std::type_info& type);

}  // namespace kvr::engine
