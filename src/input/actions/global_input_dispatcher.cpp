/*
 * Maps input ids to the actions registered under them and raises those actions when an id is
 * executed. `UntilGlobalInputAction` uses it to wait: it registers an action of its own, idles
 * until that is raised, and removes it again.
 */
#include "input/actions/global_input_dispatcher.h"

#include <algorithm>

#include "input/base/event_system_extensions.h"

namespace kvr::input {

using namespace engine;

void GlobalInputDispatcher::RegisterInput(const InputActionPtr& inputAction) {
    if (!inputAction)
        throw ArgumentNullException("inputAction", "GlobalInputDispatcher.RegisterInput: Input action cannot be null.");
    for (const std::string& id : inputAction->InputIds()) inputActionLookup[id].push_back(inputAction);
}

void GlobalInputDispatcher::UnregisterInput(const InputActionPtr& inputAction) {
    if (!inputAction)
        throw ArgumentNullException("inputAction",
                                    "GlobalInputDispatcher.UnregisterInput: Input action cannot be null.");
    for (const std::string& id : inputAction->InputIds()) {
        const auto entry = inputActionLookup.find(id);
        if (entry == inputActionLookup.end()) {
            throw InvalidOperationException(
                "GlobalInputDispatcher.UnregisterInput: Trying to remove an input action that does not exist");
        }
        std::vector<InputActionPtr>& actions = entry->second;
        // Takes out one registration, the oldest, so an action registered twice stays once. The id
        // keeps its entry even when the list becomes empty, and unregistering under it again does
        // not throw.
        if (const auto first = std::ranges::find(actions, inputAction); first != actions.end()) actions.erase(first);
    }
}

void GlobalInputDispatcher::ExecuteInput(const std::string& inputId, float value) {
    const auto entry = inputActionLookup.find(inputId);
    if (entry == inputActionLookup.end()) return;
    // Handlers may register or unregister actions while this runs, which would invalidate
    // iteration over the live list. The copy also keeps each action alive, and one removed by an
    // earlier handler still runs this time.
    const std::vector<InputActionPtr> snapshot = entry->second;
    for (const InputActionPtr& action : snapshot) action->Action.Raise(value);
}

UntilGlobalInputAction::UntilGlobalInputAction(std::string inputId, std::vector<std::string> additionalInputIds) {
    action->InputId = std::move(inputId);
    action->AdditionalInputIds = std::move(additionalInputIds);
}

Routine UntilGlobalInputAction::execute() {
    // The handler only sets a flag, whatever the value, even 0. The routine sees it when next
    // resumed, so the command does not end inside the dispatcher's loop.
    action->Action.Add(this, [this](float) { fired = true; });
    while (!(inputDispatcher = OnEventSystem<GlobalInputDispatcher>())) co_yield nullptr;
    inputDispatcher->RegisterInput(action);
    while (!fired) co_yield nullptr;
    cleanUp();
}

// Runs at the normal end, on interruption and on destruction, often more than once. The exchange
// empties `inputDispatcher` first, so the action is unregistered a single time; if no dispatcher
// was found yet, only the handlers go.
void UntilGlobalInputAction::cleanUp() {
    if (const auto dispatcher = std::exchange(inputDispatcher, nullptr)) dispatcher->UnregisterInput(action);
    action->Action.RemoveAll();
}

}  // namespace kvr::input
