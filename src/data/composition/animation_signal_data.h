#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "data/composition/data_composition.h"
#include "data/containers/read_only_collections.h"

namespace kvr::data {

/// The signals that a view should pass to its animator. Every write counts as a change, and a clone shares the
/// signals with its original.
class AnimationSignalData : public VersionedDataComponent {
public:
    /// The parameters that should be true.
    const ReadOnlyHashSet<std::string>& SetBools() const { return setBools; }
    const ReadOnlyHashSet<std::string>& PendingTriggers() const { return pendingTriggers; }

    void SetBool(const std::string& parameter, bool value);
    void SetTrigger(const std::string& parameter);
    void ConsumeTriggers();

    DataComponentPtr Clone() const override { return std::make_shared<AnimationSignalData>(*this); }
    std::string ToString() const override;

private:
    using Names = Stamped<std::unordered_set<std::string>>;

    std::shared_ptr<Names> setBoolParams = std::make_shared<Names>();
    std::shared_ptr<Names> pendingTriggerParams = std::make_shared<Names>();
    ReadOnlyHashSet<std::string> setBools{setBoolParams};
    ReadOnlyHashSet<std::string> pendingTriggers{pendingTriggerParams};
};

}  // namespace kvr::data
