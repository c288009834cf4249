/*
 * Tags a composition with a typed id fixed at construction; the implicit conversion lets the
 * component stand in where the id is read.
 */
#pragma once

#include <concepts>
#include <string>

#include "core/ids/typed_id.h"
#include "core/text/format.h"
#include "data/composition/data_composition.h"

namespace kvr::data {

/// The id of what a composition stands for.
template <std::derived_from<core::TypedID> T>
class IDComponent : public DataComponent {
public:
    explicit IDComponent(const T& id) : ID(id) {}

    operator const T&() const { return ID; }
    DataComponentPtr Clone() const override { return std::make_shared<IDComponent>(*this); }
    std::string ToString() const override {
        return core::Format("IDComponent[{0}]: {1}", engine::TypeOf(typeid(T)).name, ID);
    }

    // Const, so a component can be copied but not assigned.
    const T ID;
};

}  // namespace kvr::data
