#pragma once

#include <string>
#include <typeinfo>

namespace kvr::core {

/// A type's simple name, then " from " and the name of each class or function that encloses it, from the inside out.
/// For a lambda, that tells where it was written.
std::string GetTypeTree(const std::type_info& type);

}  // namespace kvr::core
