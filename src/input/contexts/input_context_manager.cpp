/*
 * Tracks which input context is in force and carries the selection across changes. Contexts are
 * filed by layer in an ordered map, so the active one is the last entry of the last stack.
 * Covering a context stores the current selection in its entry, and uncovering it moves that
 * selection back to the event system. For example, with X selected under A, pushing B on the same
 * layer stores X for A, and removing B selects X again and empties A's store.
 */
#include "input/contexts/input_context_manager.h"

#include <algorithm>

#include "core/services/finder.h"
#include "core/text/format.h"
#include "input/navigation/axial_selection_navigator.h"

namespace kvr::input {

using namespace engine;

InputContextPtr InputContextManager::ActiveContext() const {
    // Calling back() needs a stack with entries, which holds because RemoveContext erases a stack
    // as soon as it is empty.
    return contextStacksByLayer.empty() ? nullptr : contextStacksByLayer.rbegin()->second.back().context;
}

bool InputContextManager::ActiveContextContains(const Ref<Selectable>& control) const {
    const InputContextPtr active = ActiveContext();
    return !active || active->Contains(control);
}

void InputContextManager::AddContext(const InputContextPtr& context) {
    if (!context) throw ArgumentNullException("context", "InputContextManager.PushContext: Context cannot be null.");
    if (holds(context)) {
        throw InvalidOperationException(
            "InputContextManager.PushContext: Cannot push an input context that is already on the stack.");
    }
    const InputContextPtr active = ActiveContext();
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    if (active && context->Layer < active->Layer) {
        // The new context goes in below the active one, so selection and camera stay as they are.
        // Its initial selection is stored as if it had been covered, because restoring throws for
        // an entry that has nothing stored.
        contextStacksByLayer[context->Layer].push_back({context, ObjectOf(context->GetInitialSelection())});
        return;
    }
    // This must come before the push: afterwards activeEntry would be the new context. It may also
    // throw, and at this point no stack has changed yet.
    if (active) saveLastSelectionForActiveContext(eventSystem);
    contextStacksByLayer[context->Layer].push_back({context, std::nullopt});
    context->SetAxialNavigationCamera();
    const Ref<SceneObject> initial = ObjectOf(context->GetInitialSelection());
    // The check consults the active context, so the new one has to be on its stack by now. If its
    // initial selection is refused, the old selection is cleared rather than left on a control of
    // the covered context.
    if (eventSystem && !SelectIfAllowed(eventSystem, initial)) eventSystem->SetSelected(nullptr);
}

void InputContextManager::RemoveContext(const InputContextPtr& context) {
    if (!context) throw ArgumentNullException("context", "InputContextManager.RemoveContext: Context cannot be null.");
    if (!holds(context)) {
        throw InvalidOperationException(
            "InputContextManager.RemoveContext: Cannot remove an input context that is not on the stack.");
    }
    // Taken before the erase, after which another context may be active. Removing a covered
    // context leaves the selection alone.
    const bool wasActive = context == ActiveContext();
    const auto stack = contextStacksByLayer.find(context->Layer);
    std::erase_if(stack->second, [&](const Entry& each) { return each.context == context; });
    if (stack->second.empty()) contextStacksByLayer.erase(stack);
    if (wasActive) restoreLastSelectionForActiveContext();
}

bool InputContextManager::holds(const InputContextPtr& context) const {
    // Layer is const, so a context is still found under the key it was filed with.
    const auto stack = contextStacksByLayer.find(context->Layer);
    return stack != contextStacksByLayer.end() &&
           std::ranges::find(stack->second, context, &Entry::context) != stack->second.end();
}

void InputContextManager::saveLastSelectionForActiveContext(const Ref<EventSystem>& eventSystem) {
    Entry& active = activeEntry();
    // A stored value here means that the context became active while there was no event system and
    // was never restored. Overwriting it would lose that selection.
    if (active.lastSelection) {
        std::size_t contexts = 0;
        std::size_t remembered = 0;
        for (const auto& [layer, entries] : contextStacksByLayer) {
            contexts += entries.size();
            remembered +=
                std::ranges::count_if(entries, [](const Entry& each) { return each.lastSelection.has_value(); });
        }
        throw InvalidOperationException(
            core::Format("InputContextManager.saveLastSelectionForActiveContext: Last selection is already stored for "
                         "context!\n{0}\n{1}",
                         core::Format("contextStack.Count = {0}", contexts),
                         core::Format("lastSelectionForContext.Count = {0}", remembered)));
    }
    // Without an event system this stores a null object, which still counts as a stored value;
    // only nullopt means that nothing was stored.
    active.lastSelection = eventSystem ? eventSystem->Selected() : nullptr;
}

void InputContextManager::restoreLastSelectionForActiveContext() {
    // Without an event system the context that becomes active keeps what it remembers.
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    if (!eventSystem) return;
    // Cleared first, so that nothing stays selected if the stored object is refused below, for
    // instance because its control is no longer available in the context.
    eventSystem->SetSelected(nullptr);
    if (contextStacksByLayer.empty()) {
        if (const auto navigator = core::Finder::TryFind<AxialSelectionNavigator>())
            navigator->SetContextCamera(nullptr);
        return;
    }
    Entry& active = activeEntry();
    active.context->SetAxialNavigationCamera();
    if (!active.lastSelection) {
        throw InvalidOperationException(
            "InputContextManager.restoreLastSelectionForActiveContext: Don't have a last selection to restore for "
            "context!");
    }
    // The exchange empties the entry before the selection is made, so the now active context can
    // be covered again without the save throwing.
    SelectIfAllowed(eventSystem, *std::exchange(active.lastSelection, std::nullopt));
}

}  // namespace kvr::input
