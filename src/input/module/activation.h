#pragma once

#include "input/base/strategies.h"

namespace kvr::input {

class ModuleActivator : public engine::Component, public IModuleActivationStrategy {
public:
    static void Describe(engine::Type<ModuleActivator>& type);

    const std::string& StrategyName() const final { return activationStrategy; }
    bool ShouldModuleActivate(const InputDetector& detector) final;
    /// The next query says yes.
    void ForceActivate() { forceActivationNextQuery = true; }

    std::string activationStrategy = Any;
    bool CanActivate = true;

protected:
    virtual bool shouldModuleActivate(const InputDetector& detector) const = 0;

private:
    bool forceActivationNextQuery = false;
};

class ActivateModuleOnGamepadInput final : public ModuleActivator {
public:
    static void Describe(engine::Type<ActivateModuleOnGamepadInput>& type);

    /// Named inputs whose press activates it too, so that the keyboard can steer the selection.
    std::vector<std::string> keyboardInputs;

private:
    bool shouldModuleActivate(const InputDetector& detector) const override;
};

class ActivateModuleOnMouseOrTouchInput final : public ModuleActivator {
public:
    static void Describe(engine::Type<ActivateModuleOnMouseOrTouchInput>& type) { type.Base<ModuleActivator>(); }

    void Activated() override;
    void Deactivated() override;

private:
    bool shouldModuleActivate(const InputDetector& detector) const override;
};

class OnActivationSelector : public engine::Component, public ISelectOnActivationStrategy {
public:
    static void Describe(engine::Type<OnActivationSelector>& type);

    const std::string& StrategyName() const final { return initialSelectionStrategy; }

    std::string initialSelectionStrategy = Any;
};

/// The first that the active context allows of: the selection, the module's last one, the context's initial one and
/// the event system's first.
class ContextualOnActivationSelector final : public OnActivationSelector {
public:
    static void Describe(engine::Type<ContextualOnActivationSelector>& type) { type.Base<OnActivationSelector>(); }

    Ref<engine::SceneObject> GetSelection(const Ref<engine::SceneObject>& selectedWhenDeactivated) override;
};

}  // namespace kvr::input
