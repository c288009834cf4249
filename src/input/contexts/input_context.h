#pragma once

#include <map>

#include "engine/drawing/camera.h"
#include "input/actions/input_action.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

/// The part of the user interface that owns the gamepad and the keyboard: what may be selected, and what named inputs
/// do. Pointers are not bound by it.
class InputContext final : public IInputActionExecutor {
public:
    /// Throws when two actions share an input id.
    InputContext(Selectables available, Selectables initialSelectionPriority,
                 const std::vector<InputActionPtr>& actions, bool suppressGlobalInput, int layer,
                 Ref<engine::Camera> camera = {});
    /// Nothing can be selected and no action runs while it is active.
    static std::shared_ptr<InputContext> GetBlockingInputContext(int layer = 0);

    const Selectables& AvailableSelectables() const { return available; }
    void UpdateAvailableSelectables(Selectables controls) { available = std::move(controls); }
    bool Contains(const Ref<engine::Selectable>& control) const;
    /// The first usable prioritized control if it is available, or else the first usable available one.
    Ref<engine::Selectable> GetInitialSelection() const;
    void ExecuteInput(const std::string& inputId, float value) override;
    void SetAxialNavigationCamera() const;

    const Selectables PrioritizedSelectables;
    const bool SuppressGlobalInput;
    /// Higher layers win.
    const int Layer;

private:
    Selectables available;
    std::map<std::string, InputActionPtr> inputActionLookup;
    Ref<engine::Camera> contextCamera;
};

using InputContextPtr = std::shared_ptr<InputContext>;

}  // namespace kvr::input
