#pragma once

#include "engine/canvas/canvas_group.h"

namespace kvr::ui {

/// Stops the pointer above all dialogs while one gives way to another. One to a scene.
class ClickShield : public engine::Component {
public:
    static void Describe(engine::Type<ClickShield>& type);

    void DisableClicks() { shield->blocksRaycasts = true; }
    void EnableClicks();
    /// While one dialog gives way to another.
    bool Raised() const { return shield && shield->blocksRaycasts; }

    /// Covers the screen.
    engine::Ref<engine::CanvasGroup> shield;
};

}  // namespace kvr::ui
