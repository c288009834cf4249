#pragma once

#include <optional>

#include "data/views/versioned_parent_transform.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

/// Selects a usable control below a parent when a scene event asks for it.
class SelectInHierarchy final : public engine::Component {
public:
    static void Describe(engine::Type<SelectInHierarchy>& type);

    void Event_SelectInHierarchy();
    /// Counts the usable controls only.
    void Event_SelectIndexInHierarchy(int index);
    void Event_ResetLastSelected() { candidateLastSeenSelected = nullptr; }

    void OnCreate() override;
    void OnFrame() override;

    /// When unset, the one on its own object.
    Ref<data::VersionedParentTransform> hierarchyParent;
    /// Goes back to the control that the player last had selected there.
    bool reuseLastSelected = false;
    engine::Event<> onSelectionSucceeded;
    engine::Event<> onSelectionFailed;

private:
    const Selectables& candidates();
    Ref<engine::Selectable> usableCandidate(int index);
    void select(const Ref<engine::Selectable>& choice) const;

    Selectables cachedCandidateSelectables;
    std::optional<std::uint64_t> cachedVersion;
    Ref<engine::Selectable> candidateLastSeenSelected;
};

}  // namespace kvr::input
