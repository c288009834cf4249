#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/containers/move_context.h"
#include "boardview/paths/path_animator.h"
#include "boardview/paths/path_keys.h"
#include "boardview/views/path_provider.h"
#include "data/lookup/local_data_manager.h"

namespace kvr::boardview {

/// One named path of a path group, keyed by a sequence name and a destination, with the stagger between its units.
struct UnitPath : IStaggerGenerator {
    static void Describe(engine::Type<UnitPath>& type);

    UnitPath() = default;
    UnitPath(const UnitPath&) = default;
    UnitPath& operator=(const UnitPath&) = default;
    /// An entry with only the path and the stagger of `other`.
    static UnitPath PathAndStaggerOf(const UnitPath& other);

    /// The sequence name followed directly by the destination.
    std::string GetKey() const { return sequenceName + destinationID; }
    bool HasStagger() override { return stagger > 0 || useRandomStagger; }
    /// A random stagger is drawn anew at each call, so that each unit of a move waits its own delay.
    float GetStagger() override;
    std::string ToString() const;

    std::string sequenceName;
    std::string destinationID;
    engine::Ref<PathAnimator> path;
    float stagger = 0;
    bool useRandomStagger = false;
    float minStagger = 0;
    float maxStagger = 0;
};

/// The standard path provider: named paths looked up by the move's sequence name and destination, most specific key
/// first, then the group's default path, then the view manager's global group.
class UnitPathGroup : public PathProvider {
public:
    static void Describe(engine::Type<UnitPathGroup>& type);

    /// Files the entries by key, a later one replacing an earlier one, and finds the view manager, throwing when
    /// there is none. Entries added after this are not seen; the default path is read when it is used.
    void Init() override;
    /// Leaves the context without a path when nothing matches: a global group without a match or a default path, or
    /// a search that comes back to a group already searching.
    void AddPathToContext(MoveContext& context) override;

    UnitPath defaultPath;
    std::vector<UnitPath> paths;
    std::string suffix;

protected:
    using PathMap = data::LocalDataManager<std::string, std::shared_ptr<UnitPath>>;

    /// Gives the context the entry of the key, if the map has one.
    virtual bool setPath(const std::string& key, MoveContext& context, const PathMap& map);

    PathMap pathMap;

private:
    bool search(MoveContext& context);

    std::shared_ptr<UnitPath> fallbackPath;
    bool searching = false;
};

/// A path group whose overrides may redirect each key to another entry before it is looked up.
class ContextualUnitPathGroup : public UnitPathGroup {
public:
    static void Describe(engine::Type<ContextualUnitPathGroup>& type);

    std::vector<engine::Ref<UnitPathGroupOverride>> overrides;

protected:
    /// The first override that knows the key replaces it.
    bool setPath(const std::string& key, MoveContext& context, const PathMap& map) override;
};

}  // namespace kvr::boardview
