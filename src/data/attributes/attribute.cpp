/*
 * Holds the non-template checks and errors for attributes whose key or value type does not fit.
 */
#include "data/attributes/attribute.h"

#include <fmt/core.h>

#include "engine/base/type_names.h"

namespace kvr::data {

void IMutableAttribute::requireSameKind(const IAttribute& other) const {
    // Compares what the pointers refer to, so separate descriptions of one type still match. Type
    // comes before key, so when both differ the type error is thrown.
    if (*other.ValueType().cppType != *ValueType().cppType) {
        throw engine::ArgumentException(fmt::format("Attribute ValueType for  {} does not match: {}",
                                                    ValueType().fullName, engine::DottedNameOf(typeid(other))));
    }
    if (other.Name() != Name()) throw engine::ArgumentException("Attribute Names do not match.");
}

// AttributeCast ends here when TryAs finds no matching face.
void ThrowWrongAttributeType(const IAttribute& attribute, const std::type_info& wanted) {
    throw engine::InvalidCastException(fmt::format("Attribute {} holds {}, not {}.", attribute.Name(),
                                                   attribute.ValueType().fullName, engine::DottedNameOf(wanted)));
}

}  // namespace kvr::data
