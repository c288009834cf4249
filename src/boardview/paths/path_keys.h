#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kvr::boardview {

/// The keys that a path group tries for a move, most specific first: the move's key (sequence name and destination)
/// and the sequence name, each first with the group's suffix when it has one, then the destination alone.
std::vector<std::string> PathKeysToTry(const std::string& sequenceName, const std::string& destinationID,
                                       const std::string& suffix);

struct PathKeyOverride {
    static void Describe(engine::Type<PathKeyOverride>& type);

    std::string defaultKey;
    std::string overrideKey;
};

/// Redirects some path keys of a group to other entries of it.
class UnitPathGroupOverride : public engine::Component {
public:
    static void Describe(engine::Type<UnitPathGroupOverride>& type);

    /// The first entry whose `defaultKey` is exactly `key` gives its `overrideKey` and true; otherwise `overrideKey`
    /// is `key` itself and the answer false.
    virtual bool AttemptOverrideKey(const std::string& key, std::string& overrideKey) const;

    std::vector<PathKeyOverride> keysToOverride;
};

}  // namespace kvr::boardview
