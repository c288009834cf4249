#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "data/composition/attribute_data_component.h"

namespace kvr::content {

/// The static definition of a kind of game object, as a part of a composition. Its version never moves.
class ArchetypeComponent : public data::AttributeDataComponent {
public:
    static void Describe(engine::Type<ArchetypeComponent>& type);

    ArchetypeComponent(const core::ArchetypeID& id, data::MutableAttributes attributes)
        : ArchetypeID(id), attributes(std::make_shared<data::MutableAttributes>(std::move(attributes))) {}

    void UpdateAttributes(const data::IHasAttributes& other) { attributes->UpdateWith(other); }
    /// Makes the values absent; the keys stay.
    void Clear() { attributes->Clear(); }
    data::ReadOnlyAttributes AsReadOnly() const { return attributes->AsReadOnly(); }

    data::AttributeList Attributes() const override { return attributes->Attributes(); }
    std::uint64_t Version() override { return 1; }
    /// The clone shares the attributes.
    data::DataComponentPtr Clone() const override { return std::make_shared<ArchetypeComponent>(*this); }
    std::string ToString() const override;

    const core::ArchetypeID ArchetypeID;

protected:
    data::ReadOnlyAttribute attributeByKey(int key) const override { return attributes->GetAttribute(key); }
    data::ReadOnlyAttribute attributeByDefinition(const data::IAttributeDefinition& definition) const override {
        return attributes->GetAttribute(definition);
    }

private:
    std::shared_ptr<data::MutableAttributes> attributes;
};

using ArchetypePtr = std::shared_ptr<ArchetypeComponent>;

/// Lets a game choose the class of the archetypes that are read from its database.
class IArchetypeFactory {
public:
    virtual ~IArchetypeFactory() = default;

    virtual ArchetypePtr Create(const core::ArchetypeID& id, data::MutableAttributes attributes) = 0;
};

}  // namespace kvr::content
