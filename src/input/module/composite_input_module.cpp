/*
 * Runs one input module by handing each decision to a strategy found on its own object. At
 * creation the strategies are looked up by name; the activation strategy then says when the module
 * takes over, and the selector what it selects. Each frame, unless locked, the selected object
 * gets its update, navigation and then event dispatch may use the input, and only what they leave
 * goes to the input actions. An identifier shared by the modules carries the current kind across a
 * change of module.
 */
#include "input/module/composite_input_module.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/base/global.h"
#include "engine/base/type_names.h"

namespace kvr::input {

using namespace engine;

namespace {

/// From the moment a module stops being current until one becomes so.
struct LastModule {
    std::string persistedIdentifier;
};

// One string for all modules, so that a module in a new scene can read what one in the old scene
// left.
std::string& persistedIdentifier() {
    return Global<LastModule>::Get().persistedIdentifier;
}

}  // namespace

void CompositeInputModule::Describe(Type<CompositeInputModule>& type) {
    type.Base<Component>()
        .Field("activationStrategy", &CompositeInputModule::activationStrategy)
        .Field("initialSelectionStrategy", &CompositeInputModule::initialSelectionStrategy)
        .Field("navigationStrategy", &CompositeInputModule::navigationStrategy)
        .Field("eventDispatchStrategy", &CompositeInputModule::eventDispatchStrategy)
        .Field("allowPersistentSelection", &CompositeInputModule::allowPersistentSelection)
        .Field("persistenceIdentifier", &CompositeInputModule::persistenceIdentifier)
        .Field("typeIdentifier", &CompositeInputModule::typeIdentifier);
}

bool CompositeInputModule::InputLocked() const {
    // Null entries count as not locking; one holding lock is enough.
    return std::ranges::any_of(inputProcessingLocks, [](const auto& lock) { return lock && lock->IsInputLocked(); });
}

void CompositeInputModule::RegisterInputProcessingLock(const Ref<ILockInputProcessing>& lock) {
    // Each lock stands in the list once, so registering does not nest: a single unregistration
    // ends it.
    if (std::ranges::find(inputProcessingLocks, lock) != inputProcessingLocks.end()) {
        return Log::Error("Tried to register an already registered input processing lock to a composite input module.");
    }
    inputProcessingLocks.push_back(lock);
}

void CompositeInputModule::UnregisterInputProcessingLock(const Ref<ILockInputProcessing>& lock) {
    if (std::erase(inputProcessingLocks, lock) == 0) {
        Log::Error("Tried to unregister an unregsitered input processing lock from a composite input module.");
    }
}

const PointerEventData* CompositeInputModule::PointerForIndex(int pointerId) const {
    return pointer ? pointer->PointerForIndex(pointerId) : nullptr;
}

bool CompositeInputModule::IsPointerOverSceneObject(int pointerId) {
    return pointer && pointer->IsPointerOverSceneObject(pointerId);
}

std::string CompositeInputModule::ToString() const {
    return core::Format(
        "CompositeInputModule\n\tActivation: {0}\n\tInitial Selection: {1}\n\tNavigation: {2}\n\tEvent Dispatch: {3}\n "
        "eventSystem:\n {4}",
        activationStrategy, initialSelectionStrategy, navigationStrategy, eventDispatchStrategy,
        pointer ? pointer->ToString() : "");
}

// Takes the one strategy that bears the name or accepts any name. Both kinds count alike: a
// strategy of the exact name beside one with Any makes two, and that throws, just as none does.
template <class Strategy>
Ref<Strategy> CompositeInputModule::findStrategy(const std::string& name) const {
    auto matching = sceneObject().GetComponents<Strategy>();
    std::erase_if(matching, [&](const auto& each) {
        return each->StrategyName() != name && each->StrategyName() != Strategy::Any;
    });
    if (matching.size() == 1) return matching.front();
    throw InvalidOperationException(core::Format("Did not find exactly one {0} strategy matching strategy name {1}.",
                                                 DottedNameOf(typeid(Strategy)), name));
}

void CompositeInputModule::OnCreate() {
    inputDetector = core::SceneObjectUtil::GetComponentOrThrow<input::InputDetector>(sceneObject());
    // This one, the global dispatcher and the context manager may be absent; their uses test for
    // null. The strategies may not.
    pointer = GetComponent<PointerEventDispatcher>();
    moduleActivator = findStrategy<IModuleActivationStrategy>(activationStrategy);
    onActivationSelector = findStrategy<ISelectOnActivationStrategy>(initialSelectionStrategy);
    selectionNavigator = findStrategy<ISelectionNavigationStrategy>(navigationStrategy);
    // Keep this the last strategy to be looked up: a lookup that throws leaves it null, which is
    // how ShouldActivateModule() knows that creation failed.
    eventDispatcher = findStrategy<IEventDispatchStrategy>(eventDispatchStrategy);
    // Starts with the locks on the module's own object; others join by registering.
    inputProcessingLocks = sceneObject().GetComponents<ILockInputProcessing>();
    globalInputDispatcher = GetComponent<GlobalInputDispatcher>();
    contextManager = GetComponent<InputContextManager>();
}

bool CompositeInputModule::ShouldActivateModule() {
    // A module whose creation failed lacks its last strategy.
    if (!IsActiveAndEnabled() || !eventDispatcher) return false;
    if (moduleActivator->ShouldModuleActivate(*inputDetector)) return true;
    // The shared identifier is empty while no module has left one, so without the test for empty a
    // module with no identifier would match it and take over unasked.
    return !persistenceIdentifier.empty() && persistenceIdentifier == persistedIdentifier();
}

void CompositeInputModule::ActivateModule() {
    // Cleared at once, so that no other module claims the takeover while this one is current.
    persistedIdentifier().clear();
    SelectIfAllowed(eventSystem(), onActivationSelector->GetSelection(lastSelectedSceneObjectWhileActive));
    moduleActivator->Activated();
}

void CompositeInputModule::DeactivateModule() {
    persistedIdentifier() = persistenceIdentifier;
    // Must be read before the selection is cleared below. GetSelection() gets it back at the next
    // activation; a module without persistent selection remembers nothing.
    lastSelectedSceneObjectWhileActive = allowPersistentSelection ? eventSystem().Selected() : nullptr;
    eventSystem().SetSelected(nullptr);
    // Null if creation threw before the first strategy was found.
    if (moduleActivator) moduleActivator->Deactivated();
}

void CompositeInputModule::Process() {
    // A lock stops the selected object's update as well, not just navigation and actions.
    if (InputLocked()) return;
    EventSystem& events = eventSystem();
    BaseEventData update;
    Events::Send(events.Selected(), &IUpdateSelectedHandler::OnUpdateSelected, update);

    // A move of the selection ends the frame's input: DispatchEvents() is then not called. With
    // sendNavigationEvents off neither runs, nothing is consumed, and the input actions below
    // still get their turn.
    const bool consumed =
        events.sendNavigationEvents && (navigate() || eventDispatcher->DispatchEvents(*inputDetector, events));
    if (!consumed) {
        // Read after navigation and before the global actions, so if one of those switches
        // contexts, this frame's actions still go to the context that was active before.
        const InputContextPtr context = activeContext();
        if (globalInputDispatcher && !(context && context->SuppressGlobalInput))
            runInputActions(*globalInputDispatcher);
        if (context) runInputActions(*context);
    }
    // A text field is spared, as it needs the selection to go on receiving keys in later frames.
    if (!allowPersistentSelection && !selectedTextField()) events.SetSelected(nullptr);
}

// Asks the strategy for the next control. With a context only its own selectables are offered;
// without one, all are, and none has priority.
bool CompositeInputModule::navigate() {
    static const Selectables none;
    const InputContextPtr context = activeContext();
    Ref<Selectable> next;
    // The selection as it stands now, not as the frame's update saw it: a module that became current in this frame
    // has just restored its own, and a move from the one seen before would throw that away.
    const bool moved =
        selectionNavigator->GetSelectionNavigation(*inputDetector, ControlOf(eventSystem().Selected()),
                                                   context ? context->AvailableSelectables() : Selectable::All(),
                                                   context ? context->PrioritizedSelectables : none, next);
    // The result is true whatever SelectIfAllowed() decides, so a refused move still uses up the
    // input.
    if (moved) SelectIfAllowed(eventSystem(), ObjectOf(next));
    return moved;
}

// A button runs once per press, with the value 0; an axis runs in each frame it is away from zero,
// with its value, so one held at 0.5 for three frames runs three times.
void CompositeInputModule::runInputActions(IInputActionExecutor& executor) const {
    const auto field = selectedTextField();
    // While a text field has the focus hotkeys are held back, or typing a letter would also
    // trigger its action. Other inputs still run.
    const bool typing = field && field->IsFocused();
    for (const std::string& id : inputDetector->Buttons()) {
        if (typing && inputDetector->IsHotkey(id)) continue;
        if (inputDetector->ButtonWasPressed(id)) executor.ExecuteInput(id, 0);
    }
    for (const std::string& id : inputDetector->Axes()) {
        if (typing && inputDetector->IsHotkey(id)) continue;
        if (const float value = inputDetector->GetAxisValue(id); IsAwayFromZero(value))
            executor.ExecuteInput(id, value);
    }
}

Ref<InputFieldBase> CompositeInputModule::selectedTextField() const {
    return ControlOf(eventSystem().Selected()).As<InputFieldBase>();
}

}  // namespace kvr::input
