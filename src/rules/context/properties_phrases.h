#pragma once

#include <optional>

#include "data/attributes/attribute_definition.h"
#include "rules/base/context.h"
#include "rules/base/entity.h"

namespace kvr::rules {

/// A condition on a context, which pickers ask with the context aimed at each candidate.
class PropertiesPhrase {
public:
    virtual ~PropertiesPhrase() = default;
    virtual bool Evaluate(const ContextPtr& context) const = 0;
};

/// Holds when the target entity's value of the attribute equals the expected one; an absent value matches only an
/// absent expectation.
template <class T>
class HasAttribute : public PropertiesPhrase {
public:
    HasAttribute(const data::AttributeDefinition<T>& attribute, T expectedValue)
        : attribute(attribute), expectedValue(std::move(expectedValue)) {}

    bool Evaluate(const ContextPtr& context) const override {
        const T value = context->Target()->GetAttributeValue(attribute, T());
        if (!value) return !expectedValue;
        if (!expectedValue) return false;
        if constexpr (requires { *value == *expectedValue; }) {
            return *value == *expectedValue;
        } else {
            return value == expectedValue;
        }
    }

private:
    const data::AttributeDefinition<T>& attribute;
    T expectedValue;
};

}  // namespace kvr::rules
