#pragma once

#include "engine/controls/input_field.h"
#include "input/actions/global_input_dispatcher.h"
#include "input/base/strategies.h"
#include "input/contexts/input_context_manager.h"
#include "input/dispatch/pointer_event_dispatcher.h"

namespace kvr::input {

/// The one kind of input module, made of four strategies on its own object. In a frame that they leave unused it runs
/// the global input actions, and then those of the active context.
class CompositeInputModule final : public engine::InputModule, public ICompositeInputModule {
public:
    static void Describe(engine::Type<CompositeInputModule>& type);

    bool AllowPersistentSelection() const override { return allowPersistentSelection; }
    const std::string& TypeIdentifier() const override { return typeIdentifier; }
    Ref<input::InputDetector> InputDetector() const { return inputDetector; }

    /// While a lock holds, the module processes nothing.
    bool InputLocked() const;
    void RegisterInputProcessingLock(const Ref<ILockInputProcessing>& lock);
    void UnregisterInputProcessingLock(const Ref<ILockInputProcessing>& lock);

    /// Null for a pointer that is not known.
    const engine::PointerEventData* PointerForIndex(int pointerId) const;
    bool IsPointerOverSceneObject(int pointerId) override;
    std::string ToString() const;

    void OnCreate() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

    std::string activationStrategy;
    std::string initialSelectionStrategy;
    std::string navigationStrategy;
    std::string eventDispatchStrategy;
    /// Off for a pointer module: nothing but a text field stays selected after the frame.
    bool allowPersistentSelection = true;
    /// After a scene change, the module with the identifier of the last current one takes over without any input.
    std::string persistenceIdentifier;
    std::string typeIdentifier;

private:
    template <class Strategy>
    Ref<Strategy> findStrategy(const std::string& name) const;
    InputContextPtr activeContext() const { return contextManager ? contextManager->ActiveContext() : nullptr; }
    bool navigate();
    void runInputActions(IInputActionExecutor& executor) const;
    Ref<engine::InputFieldBase> selectedTextField() const;

    Ref<input::InputDetector> inputDetector;
    Ref<IModuleActivationStrategy> moduleActivator;
    Ref<ISelectOnActivationStrategy> onActivationSelector;
    Ref<ISelectionNavigationStrategy> selectionNavigator;
    Ref<IEventDispatchStrategy> eventDispatcher;
    Ref<GlobalInputDispatcher> globalInputDispatcher;
    Ref<InputContextManager> contextManager;
    Ref<PointerEventDispatcher> pointer;
    Ref<engine::SceneObject> lastSelectedSceneObjectWhileActive;
    std::vector<Ref<ILockInputProcessing>> inputProcessingLocks;
};

}  // namespace kvr::input
