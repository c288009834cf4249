/*
 * Finds templates by metadata and loads them by path. A matcher is tried on the entries of a table
 * in order, the path of the first fit goes to the `Loader`, and a `TemplateLoader` component wraps
 * this for one table. Concrete tables supply the storage through `baseEntries` and fill it in
 * `SetEntries`; concrete loaders supply the table through `lookup`. Since the first fit wins, the
 * order of the entries is part of a table's meaning.
 */
#pragma once

#include <span>

#include "content/loading/loader.h"
#include "core/scene/scene_object_interfaces.h"

namespace kvr::content {

/// Describes a situation, and says which metadata fits it.
template <class MetaType>
class IMetadataMatcher {
public:
    virtual ~IMetadataMatcher() = default;

    virtual bool Match(const MetaType& metadata) const = 0;
    // Names the situation in the warning that nothing matched.
    virtual std::string ToString() const = 0;
};

/// The component by which a template carries its metadata.
template <class MetaType>
class ITemplateMetadata : public virtual core::ISceneObject {
public:
    virtual const MetaType& GetMetadata() const = 0;
};

template <class MetaType>
struct TemplateLookupEntry {
    static void Describe(engine::Type<TemplateLookupEntry>& type) {
        type.Field("Metadata", &TemplateLookupEntry::Metadata)
            .Field("ResourcePath", &TemplateLookupEntry::ResourcePath);
    }

    // Stored beside the path, so that matching needs no template to be loaded.
    MetaType Metadata;
    // Goes to the `Loader` as it stands; the lookup does not put `PathRoot` in front.
    std::string ResourcePath;
};

/// A stored table from metadata to the path of a template.
class TemplateLookup : public engine::Asset {
public:
    static void Describe(engine::Type<TemplateLookup>& type);

    /// Where content tools look for the templates to list; nothing reads these two at run time.
    virtual std::vector<std::string> Folders() const { return {folder}; }
    virtual std::string PathRoot() const { return defaultPathRoot; }

    // This and the next two let code handle a table without knowing its template parameters.
    virtual int EntryCount() const = 0;
    virtual const engine::TypeInfo& GetBehaviourType() const = 0;
    virtual const engine::TypeInfo& GetMetaType() const = 0;

private:
    std::string defaultPathRoot = "Assets/content/OnDemandContent/";
    std::string folder;
};

/// A table of templates that carry their `MetaType` on a `BehaviourType`.
template <class MetaType, std::derived_from<ITemplateMetadata<MetaType>> BehaviourType>
class TemplateLookupOf : public TemplateLookup {
public:
    using Entry = TemplateLookupEntry<MetaType>;
    using Matcher = IMetadataMatcher<MetaType>;
    using Template = BehaviourType;

    /// Null when nothing matches.
    const Entry* TryGetFirst(const Matcher& matcher) const {
        // The result points into the table's own storage, so it holds only until the entries are
        // changed or refilled.
        for (const Entry& entry : baseEntries()) {
            if (matcher.Match(entry.Metadata)) return &entry;
        }
        return nullptr;
    }

    // Appends in table order and does not clear `found`, so results of several tables can be
    // gathered in one vector.
    void GetAll(const Matcher& matcher, std::vector<Entry>& found) const {
        for (const Entry& entry : baseEntries()) {
            if (matcher.Match(entry.Metadata)) found.push_back(entry);
        }
    }

    /// Refills the table from templates and their paths.
    virtual void SetEntries(std::vector<std::pair<engine::Ref<BehaviourType>, std::string>> templates) = 0;

    int EntryCount() const override { return static_cast<int>(baseEntries().size()); }
    const engine::TypeInfo& GetBehaviourType() const override { return engine::TypeOf<BehaviourType>(); }
    const engine::TypeInfo& GetMetaType() const override { return engine::TypeOf<MetaType>(); }

protected:
    // The span is only a view: an override must return entries that the object itself keeps, not a
    // local vector.
    virtual std::span<const Entry> baseEntries() const = 0;
};

/// Loads the first template of a table that matches. Without a match, or when it cannot be loaded, the answer is
/// absent.
namespace LookupUtil {

void WarnOfNoMatch(const std::string& situation);
void WarnOfFailedLoad(const char* attempt, const std::string& path, const engine::TypeInfo& type);

// Returns a pointer into the matching entry, or null when nothing matches. The warning here covers
// the missing match only; failed loads are for the callers to report.
template <class Lookup>
const std::string* FindPath(const Lookup& lookup, const typename Lookup::Matcher& matcher, bool warnOnLookupFailure) {
    if (const auto* entry = lookup.TryGetFirst(matcher)) return &entry->ResourcePath;
    if (warnOnLookupFailure) WarnOfNoMatch(matcher.ToString());
    return nullptr;
}

// A `bool` also converts to `std::any`, so a warning flag passed in the place of `context`
// compiles and is taken as the context.
template <class Lookup, class T = typename Lookup::Template>
engine::Ref<T> GetTemplate(const Lookup& lookup, const typename Lookup::Matcher& matcher, std::any context = {},
                           bool warnOnLookupFailure = true) {
    const std::string* path = FindPath(lookup, matcher, warnOnLookupFailure);
    const engine::Ref<T> loaded = path ? Loader::Load<T>(*path, context) : nullptr;
    // The test of `path` keeps a missing match from being reported as a failed load. This warning
    // appears even when `warnOnLookupFailure` is false.
    if (path && !loaded) WarnOfFailedLoad("Could not load template: ", *path, engine::TypeOf<T>());
    return loaded;
}

// Here the flag comes before `context`, the reverse of `GetTemplate` and `GetTemplateAsync`.
template <class Lookup, class T = typename Lookup::Template>
engine::Ref<T> GetAndInstantiateTemplate(const Lookup& lookup, const typename Lookup::Matcher& matcher,
                                         Placement placement = {}, bool warnOnLookupFailure = true,
                                         std::any context = {}) {
    const std::string* path = FindPath(lookup, matcher, warnOnLookupFailure);
    const engine::Ref<T> copy = path ? Loader::LoadAndInstantiate<T>(*path, placement, context) : nullptr;
    if (path && !copy) WarnOfFailedLoad("Could not load and instanitate template: ", *path, engine::TypeOf<T>());
    return copy;
}

// The search and its warning happen at once, before the task is returned; only the load is
// asynchronous. Unlike the other two, it adds no warning of its own when the load fails.
template <class Lookup, class T = typename Lookup::Template>
engine::Task<engine::Ref<T>> GetTemplateAsync(const Lookup& lookup, const typename Lookup::Matcher& matcher,
                                              std::any context = {}, bool warnOnLookupFailure = true) {
    const std::string* path = FindPath(lookup, matcher, warnOnLookupFailure);
    // Without a match the caller still gets a task to await, with an absent template as its
    // result.
    return path ? Loader::LoadAsync<T>(*path, context) : engine::Task<engine::Ref<T>>::FromResult();
}

}  // namespace LookupUtil

/// A component that hands out the templates of one table.
template <class Lookup>
class TemplateLoader : public engine::Component {
public:
    using Matcher = typename Lookup::Matcher;
    using Template = engine::Ref<typename Lookup::Template>;

    static void Describe(engine::Type<TemplateLoader>& type) {
        // The `template` keyword is needed because the type of `type` depends on `Lookup`.
        type.template Base<Component>().Field("warnOnLookupFailure", &TemplateLoader::warnOnLookupFailure);
    }

    Template GetTemplate(const Matcher& matcher, std::any context = {}) const {
        return LookupUtil::GetTemplate(lookup(), matcher, context, warnOnLookupFailure);
    }
    Template GetAndInstantiateTemplate(const Matcher& matcher, Placement placement = {}, std::any context = {}) const {
        return LookupUtil::GetAndInstantiateTemplate(lookup(), matcher, placement, warnOnLookupFailure, context);
    }
    engine::Task<Template> GetTemplateAsync(const Matcher& matcher, std::any context = {}) const {
        return LookupUtil::GetTemplateAsync(lookup(), matcher, context, warnOnLookupFailure);
    }

    bool warnOnLookupFailure = true;

protected:
    // Asked again on every request, and must refer to a real table, as a reference cannot be
    // absent.
    virtual const Lookup& lookup() const = 0;
};

}  // namespace kvr::content
