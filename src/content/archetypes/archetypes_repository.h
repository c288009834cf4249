#pragma once

#include "content/archetypes/archetype_component.h"
#include "core/localization/localizer.h"
#include "core/text/to_text.h"
#include "data/attributes/archetype.h"

namespace kvr::content {

/// A store of a game's archetypes, and of the checksums of the releases that they came from.
/// A query that fails answers as if nothing were stored.
class ISqlArchetypesRepository {
public:
    using Ids = std::vector<core::ArchetypeID>;
    using Archetypes = std::vector<ArchetypePtr>;
    using Texts = std::vector<std::string>;
    using Checksums = core::ILocalizer::Checksums;
    using Pairs = core::ILocalizer::Pairs;

    virtual ~ISqlArchetypesRepository() = default;

    /// One that has no value at all, or that cannot be stored, is logged and left out.
    virtual void AddArchetypeData(const core::ArchetypeID& id, const data::IHasAttributes& attributes) = 0;
    /// Replaces all that is stored.
    virtual void SetArchetypeData(const std::vector<data::Archetype>& archetypes) = 0;
    virtual void DeleteArchetypes(const Ids& ids) = 0;
    virtual Checksums GetChecksums() = 0;
    virtual void SetChecksums(const Pairs& pairs) = 0;

    virtual engine::OrderedMap<core::ArchetypeID, ArchetypePtr> GetAllArchetypes() = 0;
    virtual bool DoesArchetypeIDExist(const core::ArchetypeID& id) = 0;
    /// Null when there is none.
    virtual ArchetypePtr TryGetArchetype(const core::ArchetypeID& id) = 0;
    virtual Ids GetAllArchetypeIDs(const Ids& except = {}) = 0;
    virtual Archetypes GetArchetypesForIDs(const Ids& ids) = 0;
    virtual Archetypes GetArchetypesWithAttributes(const data::IAttributeDefinition& definition) = 0;

    /// Those whose attribute is one of the values, given as stored or in their own type; and all the others.
    Archetypes GetArchetypesWithMatchingAttribute(const data::IAttributeDefinition& definition, const Texts& values) {
        return withValueIn(definition.Key(), values);
    }
    Archetypes GetArchetypesWithoutMatchingAttribute(const data::IAttributeDefinition& definition,
                                                     const Texts& values) {
        return withValueNotIn(definition.Key(), values);
    }
    template <class T>
    Archetypes GetArchetypesWithMatchingAttribute(const data::AttributeDefinition<std::optional<T>>& definition,
                                                  const std::vector<T>& values) {
        return withValueIn(definition.Key(), textsOf(values));
    }
    template <class T>
    Archetypes GetArchetypesWithoutMatchingAttribute(const data::AttributeDefinition<std::optional<T>>& definition,
                                                     const std::vector<T>& values) {
        return withValueNotIn(definition.Key(), textsOf(values));
    }

protected:
    virtual Archetypes withValueIn(int key, const Texts& values) = 0;
    virtual Archetypes withValueNotIn(int key, const Texts& values) = 0;

private:
    template <class T>
    static Texts textsOf(const std::vector<T>& values) {
        Texts texts;
        for (const T& value : values) texts.push_back(core::ToText(value));
        return texts;
    }
};

}  // namespace kvr::content
