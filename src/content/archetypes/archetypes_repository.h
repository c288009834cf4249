#pragma once

#include "content/archetypes/archetype_component.h"
#include "core/collections/lazy.h"
#include "core/localization/localizer.h"
#include "core/text/to_text.h"
#include "data/attributes/archetype.h"
#include "data/containers/read_only_collections.h"

namespace kvr::content {

/// A store of a game's archetypes, and of the checksums of the releases that they came from.
/// A query that fails answers as if nothing were stored.
class ISqlArchetypesRepository {
public:
    using Ids = std::vector<core::ArchetypeID>;
    using Archetypes = std::vector<ArchetypePtr>;
    /// The sequence queries run nothing until the first element is asked for, and each walk runs them again. The
    /// repository must outlive the walks, and one walk is taken to its end before the next query starts.
    using LazyIds = core::Lazy<core::ArchetypeID>;
    using LazyArchetypes = core::Lazy<ArchetypePtr>;
    using AllArchetypes = data::ReadOnlyDictionary<core::ArchetypeID, ArchetypePtr>;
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

    /// `capacity` is the number of archetypes expected.
    virtual AllArchetypes GetAllArchetypes(int capacity) = 0;
    virtual bool DoesArchetypeIDExist(const core::ArchetypeID& id) = 0;
    /// Null when there is none.
    virtual ArchetypePtr TryGetArchetype(const core::ArchetypeID& id) = 0;
    virtual LazyIds GetAllArchetypeIDs(const Ids& except = {}) = 0;
    virtual LazyArchetypes GetArchetypesForIDs(const Ids& ids) = 0;
    virtual LazyArchetypes GetArchetypesWithAttributes(const data::IAttributeDefinition& definition) = 0;

    /// Those whose attribute is one of the values, given as stored or in their own type; and all the others.
    LazyArchetypes GetArchetypesWithMatchingAttribute(const data::IAttributeDefinition& definition,
                                                      const Texts& values) {
        return withValueIn(definition.Key(), values);
    }
    LazyArchetypes GetArchetypesWithoutMatchingAttribute(const data::IAttributeDefinition& definition,
                                                         const Texts& values) {
        return withValueNotIn(definition.Key(), values);
    }
    template <class T>
    LazyArchetypes GetArchetypesWithMatchingAttribute(const data::AttributeDefinition<std::optional<T>>& definition,
                                                      const std::vector<T>& values) {
        return withValueIn(definition.Key(), textsOf(values));
    }
    template <class T>
    LazyArchetypes GetArchetypesWithoutMatchingAttribute(const data::AttributeDefinition<std::optional<T>>& definition,
                                                         const std::vector<T>& values) {
        return withValueNotIn(definition.Key(), textsOf(values));
    }

protected:
    virtual LazyArchetypes withValueIn(int key, const Texts& values) = 0;
    virtual LazyArchetypes withValueNotIn(int key, const Texts& values) = 0;

private:
    template <class T>
    static Texts textsOf(const std::vector<T>& values) {
        Texts texts;
        for (const T& value : values) texts.push_back(core::ToText(value));
        return texts;
    }
};

}  // namespace kvr::content
