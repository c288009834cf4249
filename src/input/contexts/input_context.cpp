/*
 * Holds one set of selectable controls together with a lookup from input id to action. The
 * constructor flattens the actions into that lookup and rejects ambiguous ones, so running an
 * input later is a single search. The set of available controls can be replaced afterwards, which
 * is why the initial selection is checked against it at the time of asking.
 */
#include "input/contexts/input_context.h"

#include <algorithm>

#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/type_names.h"
#include "input/navigation/axial_selection_navigator.h"

namespace kvr::input {

using namespace engine;

namespace {

Ref<Selectable> firstUsable(const Selectables& controls) {
    const auto found = std::ranges::find_if(controls, [](const auto& each) { return each && each->IsUsable(); });
    return found == controls.end() ? nullptr : *found;
}

}  // namespace

InputContext::InputContext(Selectables available, Selectables initialSelectionPriority,
                           const std::vector<InputActionPtr>& actions, bool suppressGlobalInput, int layer,
                           Ref<Camera> camera)
    : PrioritizedSelectables(std::move(initialSelectionPriority)),
      SuppressGlobalInput(suppressGlobalInput),
      Layer(layer),
      available(std::move(available)),
      contextCamera(std::move(camera)) {
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const InputActionPtr& action = actions[index];
        // Its ids are unknown, so that no input could find it to report it later.
        if (!action) {
            throw InvalidOperationException(
                core::Format("InputContext.InputContext: Input action {0} has a null action.", index));
        }
        for (const std::string& id : action->InputIds()) {
            // emplace leaves an existing entry alone and reports false, so a repeated id is caught
            // whether it comes from two actions, from one action listing it twice, or from the
            // same action passed twice.
            if (inputActionLookup.emplace(id, action).second) continue;
            throw InvalidOperationException(
                core::Format("InputContext.InputContext: {0} contains more than one entry for input {1}.",
                             DottedNameOf(typeid(*this)), id));
        }
    }
}

InputContextPtr InputContext::GetBlockingInputContext(int layer) {
    // With no controls Contains is false for every control, and with no actions ExecuteInput finds
    // nothing to raise.
    return std::make_shared<InputContext>(Selectables(), Selectables(), std::vector<InputActionPtr>(), true, layer);
}

bool InputContext::Contains(const Ref<Selectable>& control) const {
    return control && std::ranges::find(available, control) != available.end();
}

Ref<Selectable> InputContext::GetInitialSelection() const {
    // Only the first usable prioritized control is tried. With B usable but not available and C
    // usable and available, the order {B, C} does not yield C by priority: B fails Contains and
    // the first usable available control is taken.
    const Ref<Selectable> preferred = firstUsable(PrioritizedSelectables);
    if (Contains(preferred)) return preferred;
    if (preferred && core::KVRApplication::isEditor()) {
        Log::Warning(
            "InputContext.GetInitialSelection: Input context cannot have an initial selection outside of its available "
            "selection context!");
    }
    return firstUsable(available);
}

void InputContext::ExecuteInput(const std::string& inputId, float value) {
    if (const auto entry = inputActionLookup.find(inputId); entry != inputActionLookup.end()) {
        entry->second->Action.Raise(value);
    }
}

void InputContext::SetAxialNavigationCamera() const {
    // The camera is passed on even when this context has none, so that the camera of the context
    // before it does not stay in use.
    if (const auto navigator = core::Finder::TryFind<AxialSelectionNavigator>())
        navigator->SetContextCamera(contextCamera);
}

}  // namespace kvr::input
