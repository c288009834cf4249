#include "input/contexts/input_context_manager.h"

#include <algorithm>
#include <iterator>

#include "core/services/finder.h"
#include "input/navigation/axial_selection_navigator.h"

namespace kvr::input {

using namespace engine;

InputContextPtr InputContextManager::ActiveContext() const {
    return contextStacksByLayer.empty() ? nullptr : contextStacksByLayer.rbegin()->second.back().context;
}

bool InputContextManager::ActiveContextContains(const Ref<Selectable>& control) const {
    const InputContextPtr active = ActiveContext();
    if (!active || active->Contains(control)) return true;
    const Ref<NavigationBar> bar = JoinedBar();
    return bar && bar->Holds(control);
}

Selectables InputContextManager::NavigableSelectables() const {
    const InputContextPtr active = ActiveContext();
    if (!active) return Selectable::All();
    Selectables controls = active->AvailableSelectables();
    if (const Ref<NavigationBar> bar = JoinedBar()) std::ranges::copy(bar->Controls(), std::back_inserter(controls));
    return controls;
}

Ref<NavigationBar> InputContextManager::JoinedBar() const {
    const InputContextPtr active = ActiveContext();
    return active ? NavigationBar::OnLayer(active->Layer) : nullptr;
}

void InputContextManager::AddContext(const InputContextPtr& context) {
    if (!context) throw ArgumentNullException("context", "InputContextManager.PushContext: Context cannot be null.");
    if (holds(context)) {
        throw InvalidOperationException(
            "InputContextManager.PushContext: Cannot push an input context that is already on the stack.");
    }
    const InputContextPtr active = ActiveContext();
    const bool covered = active && context->Layer < active->Layer;
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    if (active && !covered) {
        contextStacksByLayer.rbegin()->second.back().lastSelection = eventSystem ? eventSystem->Selected() : nullptr;
    }
    const Ref<SceneObject> initial = ObjectOf(context->GetInitialSelection());
    contextStacksByLayer[context->Layer].push_back({context, initial});
    if (covered) return;

    context->SetAxialNavigationCamera();
    if (eventSystem && !SelectIfAllowed(eventSystem, initial)) eventSystem->SetSelected(nullptr);
}

void InputContextManager::RemoveContext(const InputContextPtr& context) {
    if (!context) throw ArgumentNullException("context", "InputContextManager.RemoveContext: Context cannot be null.");
    if (!holds(context)) {
        throw InvalidOperationException(
            "InputContextManager.RemoveContext: Cannot remove an input context that is not on the stack.");
    }
    const bool wasActive = context == ActiveContext();
    const auto stack = contextStacksByLayer.find(context->Layer);
    std::erase_if(stack->second, [&](const Entry& each) { return each.context == context; });
    if (stack->second.empty()) contextStacksByLayer.erase(stack);
    if (wasActive) restoreLastSelectionForActiveContext();
}

bool InputContextManager::holds(const InputContextPtr& context) const {
    const auto stack = contextStacksByLayer.find(context->Layer);
    return stack != contextStacksByLayer.end() &&
           std::ranges::find(stack->second, context, &Entry::context) != stack->second.end();
}

void InputContextManager::restoreLastSelectionForActiveContext() {
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    if (!eventSystem) return;
    eventSystem->SetSelected(nullptr);
    if (!contextStacksByLayer.empty()) {
        const Entry active = contextStacksByLayer.rbegin()->second.back();
        active.context->SetAxialNavigationCamera();
        SelectIfAllowed(eventSystem, active.lastSelection);
    } else if (const auto navigator = core::Finder::TryFind<AxialSelectionNavigator>()) {
        navigator->SetContextCamera(nullptr);
    }
}

}  // namespace kvr::input
