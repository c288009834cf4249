#pragma once

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

/// Fades, locks or lets the pointer through its object and all below it.
class CanvasGroup : public CanvasElement {
public:
    static void Describe(Type<CanvasGroup>& type);

    /// Whether every enabled group at or above a transform has the flag set.
    static bool AllowInteraction(const Transform& transform);
    static bool AllowRaycasts(const Transform& transform);

    /// With what lets the pointer through, since a still pointer is tested again only once the scene changes.
    void AddTo(Fingerprint& print) const override { print.Add(alpha, blocksRaycasts, ignoreParentGroups); }
    float Opacity() const override { return Clamp01(alpha); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// The two flags of the groups above do not count.
    bool ignoreParentGroups = false;
};

}  // namespace kvr::engine
