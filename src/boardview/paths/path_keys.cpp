/*
 * Turns a move's sequence name and destination into the keys a path group looks up in turn, and
 * swaps a single key for another by comparing it with a list of overrides.
 */
#include "boardview/paths/path_keys.h"

#include <algorithm>

namespace kvr::boardview {

std::vector<std::string> PathKeysToTry(const std::string& sequenceName, const std::string& destinationID,
                                       const std::string& suffix) {
    const std::string key = sequenceName + destinationID;
    // With an empty suffix the longer list would try the same keys twice: "Draw" and "Hand" would
    // give DrawHand, DrawHand, Draw, Draw, Hand.
    if (suffix.empty()) return {key, sequenceName, destinationID};
    return {key + suffix, key, sequenceName + suffix, sequenceName, destinationID};
}

void PathKeyOverride::Describe(engine::Type<PathKeyOverride>& type) {
    type.Field("defaultKey", &PathKeyOverride::defaultKey).Field("overrideKey", &PathKeyOverride::overrideKey);
}

void UnitPathGroupOverride::Describe(engine::Type<UnitPathGroupOverride>& type) {
    type.Base<Component>().Field("keysToOverride", &UnitPathGroupOverride::keysToOverride);
}

bool UnitPathGroupOverride::AttemptOverrideKey(const std::string& key, std::string& overrideKey) const {
    const auto found = std::ranges::find(keysToOverride, key, &PathKeyOverride::defaultKey);
    overrideKey = found == keysToOverride.end() ? key : found->overrideKey;
    return found != keysToOverride.end();
}

}  // namespace kvr::boardview
