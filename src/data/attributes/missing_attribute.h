#pragma once

#include <cstddef>
#include <vector>

#include "data/attributes/attribute.h"

namespace kvr::data {

/// Stands for a key that no definition knows. Its values are absent for good, and its type is the dynamic value.
class MissingAttribute final : public IAttributeOf<engine::Value> {
public:
    explicit MissingAttribute(int name) : name(name) {}

    int Name() const override { return name; }
    const engine::TypeInfo& ValueType() const override;
    std::uint64_t Version() override { return 1; }
    std::string ValueAsString() const override { return ""; }
    const void* SlotAddress(AttributeSlot) const override { return &nothing; }

private:
    engine::Value boxed(AttributeSlot) const override { return nothing; }
    const void* typedFace(const std::type_info& valueType) const override {
        return valueType == typeid(engine::Value) ? static_cast<const IAttributeOf<engine::Value>*>(this) : nullptr;
    }

    int name;
    engine::Value nothing;
};

/// The shared placeholders. Any thread.
namespace MissingAttributes {

/// Unknown keys come from peers, so only this many are kept.
inline constexpr std::size_t Capacity = 1024;

/// The same object for a key each time, for the keys that the cache has room for.
ReadOnlyAttribute GetAttribute(int name);
std::vector<int> Names();
void Clear();

}  // namespace MissingAttributes
}  // namespace kvr::data
