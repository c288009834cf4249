#pragma once

#include "input/base/event_system_extensions.h"
#include "input/detection/input_detector.h"

namespace kvr::input {

/// A piece of a `CompositeInputModule`, which picks it by name from the components beside it.
class ISearchableStrategy {
public:
    /// Serves every module on its object.
    static constexpr const char* Any = "Any";

    virtual ~ISearchableStrategy() = default;
    virtual const std::string& StrategyName() const = 0;
};

class IModuleActivationStrategy : public ISearchableStrategy {
public:
    virtual bool ShouldModuleActivate(const InputDetector& detector) = 0;
    virtual void Activated() {}
    virtual void Deactivated() {}
};

class ISelectOnActivationStrategy : public ISearchableStrategy {
public:
    virtual Ref<engine::SceneObject> GetSelection(const Ref<engine::SceneObject>& selectedWhenDeactivated) = 0;
};

class ISelectionNavigationStrategy : public ISearchableStrategy {
public:
    /// Whether the selection should become `newSelection`.
    virtual bool GetSelectionNavigation(const InputDetector& detector, const Ref<engine::Selectable>& current,
                                        const Selectables& valid, const Selectables& prioritized,
                                        Ref<engine::Selectable>& newSelection) = 0;
};

class IEventDispatchStrategy : public ISearchableStrategy {
public:
    /// True when it consumed the frame's input, so that no input action runs.
    virtual bool DispatchEvents(const InputDetector& detector, engine::EventSystem& eventSystem) = 0;
};

class ILockInputProcessing {
public:
    virtual ~ILockInputProcessing() = default;
    virtual bool IsInputLocked() const = 0;
};

}  // namespace kvr::input
