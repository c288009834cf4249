/*
 * Chooses the path and the stagger source for a move. A group tries a list of keys against its
 * map, then its default path, and at last hands the context to the view manager's group. `Init`
 * has to run first, since it fills the map. The contextual variant changes only the key that is
 * looked up.
 */
#include "boardview/paths/path_groups.h"

#include "boardview/containers/container_view.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "core/text/to_text.h"
#include "engine/random/random.h"

namespace kvr::boardview {

void UnitPath::Describe(engine::Type<UnitPath>& type) {
    type.Field("sequenceName", &UnitPath::sequenceName)
        .Field("destinationID", &UnitPath::destinationID)
        .Field("path", &UnitPath::path)
        .Field("stagger", &UnitPath::stagger)
        .Field("useRandomStagger", &UnitPath::useRandomStagger)
        .Field("minStagger", &UnitPath::minStagger)
        .Field("maxStagger", &UnitPath::maxStagger);
}

// The names and the random stagger settings are not copied; they keep the defaults of a new entry.
UnitPath UnitPath::PathAndStaggerOf(const UnitPath& other) {
    UnitPath entry;
    entry.path = other.path;
    entry.stagger = other.stagger;
    return entry;
}

float UnitPath::GetStagger() {
    return useRandomStagger ? engine::Random::Range(minStagger, maxStagger) : stagger;
}

std::string UnitPath::ToString() const {
    return "[UnitPath " + GetKey() + ", path:" + core::ToText(path) + "]";
}

void UnitPathGroup::Describe(engine::Type<UnitPathGroup>& type) {
    type.Base<PathProvider>()
        .Field("defaultPath", &UnitPathGroup::defaultPath)
        .Field("paths", &UnitPathGroup::paths)
        .Field("suffix", &UnitPathGroup::suffix);
}

void UnitPathGroup::Init() {
    // The map holds copies, so later changes to `paths` do not reach it, and moves that match the
    // same key share one entry.
    for (const UnitPath& entry : paths) pathMap.Ingest(std::make_shared<UnitPath>(entry));
    // The view manager tells its own group as it is created, before the locator may know it.
    if (!vm) vm = core::Finder::FindOrThrow<ViewManager>();
}

void UnitPathGroup::AddPathToContext(MoveContext& context) {
    // A chain of global groups that comes back here would search for ever.
    if (searching) return;
    searching = true;
    try {
        if (!search(context)) {
            // A group that has not found its manager yet can still pass the search on; with no
            // manager the context is left without a path from here.
            if (!vm) vm = core::Finder::TryFind<ViewManager>();
            if (vm && vm->pathGroup) vm->pathGroup->AddPathToContext(context);
        }
    } catch (...) {
        // A flag left set would make this group ignore every later search.
        searching = false;
        throw;
    }
    searching = false;
}

bool UnitPathGroup::search(MoveContext& context) {
    const std::string destination = context.dest ? context.dest->destinationID : std::string();
    // The first key found wins, so the order of the list is the order of preference.
    for (const std::string& key : PathKeysToTry(context.sequenceName, destination, suffix)) {
        if (setPath(key, context, pathMap)) return true;
    }
    if (!defaultPath.path) return false;
    // The default path is read as it stands now; the moves that took it share one stagger source, as they share
    // the entries of the map.
    if (!fallbackPath) fallbackPath = std::make_shared<UnitPath>();
    *fallbackPath = defaultPath;
    context.SetPath(fallbackPath->path, fallbackPath);
    return true;
}

bool UnitPathGroup::setPath(const std::string& key, MoveContext& context, const PathMap& map) {
    const std::shared_ptr<UnitPath>* entry = map.TryGetValue(key);
    if (!entry) return false;
    context.SetPath((*entry)->path, *entry);
    return true;
}

void ContextualUnitPathGroup::Describe(engine::Type<ContextualUnitPathGroup>& type) {
    type.Base<UnitPathGroup>().Field("overrides", &ContextualUnitPathGroup::overrides);
}

bool ContextualUnitPathGroup::setPath(const std::string& key, MoveContext& context, const PathMap& map) {
    std::string chosen = key;
    // The first override that answers decides, and later ones are not asked. The replaced key
    // stands in for the original, which is not looked up itself; if the map lacks the replacement,
    // `search` goes on to its next key, and the overrides are asked afresh.
    for (const engine::Ref<UnitPathGroupOverride>& override_ : overrides) {
        std::string replaced;
        if (override_ && override_->AttemptOverrideKey(key, replaced)) {
            chosen = replaced;
            break;
        }
    }
    return UnitPathGroup::setPath(chosen, context, map);
}

}  // namespace kvr::boardview
