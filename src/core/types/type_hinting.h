#pragma once

#include <string>

namespace kvr::core {

/// Marks a family of classes whose objects name their class in one of their members.
struct TypeHintingAttribute {
    std::string HintingField = "name";
};

}  // namespace kvr::core
