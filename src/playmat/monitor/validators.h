#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardview/views/observers.h"
#include "engine/controls/selectable.h"
#include "engine/events/event_system.h"
#include "match/selection/selection.h"
#include "playmat/cues/input_type_cues.h"
#include "playmat/monitor/piece_monitor.h"
#include "ui/widgets/selectable_validator.h"
#include "ui/widgets/validation_resolver.h"

namespace kvr::playmat {

/// A yes or no derived from the match screen's state.
class IValidator {
public:
    virtual ~IValidator() = default;
    virtual void validate() = 0;
    virtual bool Valid() const = 0;
};

/// A validator that may switch an object on and off.
class IActiveValidator : public virtual IValidator {};

/// A validator that a `DirtySelectableValidator` asks, re-run whenever the validator announces a change.
class IDirtyValidator : public ui::ISelectableValidator {};

/// The entity ids that a piece of the board stands for in a choice.
class ISelectionIDProvider {
public:
    virtual ~ISelectionIDProvider() = default;
    virtual const std::vector<core::EntityID>& SelectionIDs() const = 0;
};

/// The ids of the entity that its view shows; taken again after each new binding or respawn.
class SelectionIDProvider : public boardview::Observer, public ISelectionIDProvider {
public:
    static void Describe(engine::Type<SelectionIDProvider>& type);

    void DirtyUpdate() override;
    const std::vector<core::EntityID>& SelectionIDs() const override { return selectionIDs; }

protected:
    void start() override;
    virtual void AcquireSelectionKeys();

    std::optional<core::EntityID> cachedID;
    std::vector<core::EntityID> selectionIDs;

private:
    void forget(engine::Ref<ui::PoolableItem> item);
};

/// Announces each change of the match selection's current choice node.
class SelectionNodeChangedNotifier : public engine::Component {
public:
    static void Describe(engine::Type<SelectionNodeChangedNotifier>& type);

    void OnStart() override;
    void OnFrame() override;

    const match::SelectionNodePtr& CachedSelectionNode() const { return cachedNode; }

private:
    engine::Ref<data::UpdateManager> updateManager;
    engine::Ref<match::Selection> selection;
    match::SelectionNodePtr cachedNode;
};

/// Announces each change of the event system's current input module or selected object.
class CurrentEventSystemSelection : public engine::Component {
public:
    static void Describe(engine::Type<CurrentEventSystemSelection>& type);

    void OnStart() override;
    void OnFrame() override;

    const engine::Ref<engine::InputModule>& CurrentInputModule() const { return currentInputModule; }
    const engine::Ref<engine::SceneObject>& CurrentSelectedSceneObject() const { return currentSelected; }

private:
    engine::Ref<data::UpdateManager> updateManager;
    engine::Ref<engine::InputModule> currentInputModule;
    engine::Ref<engine::SceneObject> currentSelected;
};

/// A validator re-run whenever the scene's `T` announces a change; each run announces the validator itself.
template <class T>
class NotifiedValidatorOf : public boardview::NotifiedObserverOf<T>, public virtual IValidator {
public:
    bool Valid() const override { return valid; }

protected:
    void start() override {}
    void dirtyUpdate() override {
        validate();
        if (this->updateManager) this->updateManager->Add(*this);
    }

    bool valid = false;
};

/// Valid while the piece monitor's valid targets hold one of the ids of the provider on its object.
class BoardgamePieceMonitorValidTargetsValidator : public NotifiedValidatorOf<BoardgamePieceMonitor> {
public:
    static void Describe(engine::Type<BoardgamePieceMonitorValidTargetsValidator>& type);

    void validate() override;
};

/// Valid while the current choice is an entity list whose available entities hold one of the provider's ids.
class EntityListSelectableValidator : public NotifiedValidatorOf<SelectionNodeChangedNotifier> {
public:
    static void Describe(engine::Type<EntityListSelectableValidator>& type);

    void validate() override;
};

/// Valid while the current input module is of `inputType`.
class InputTypeActiveValidator : public NotifiedValidatorOf<InputModuleTypeNotifier>, public IActiveValidator {
public:
    static void Describe(engine::Type<InputTypeActiveValidator>& type);

    void validate() override;

    std::string inputType = "Gamepad";
};

/// Activates its `validatable` object exactly while its validators agree.
class ActiveValidationResolver : public ui::AbstractValidationResolver<IActiveValidator> {
public:
    static void Describe(engine::Type<ActiveValidationResolver>& type);

    engine::Ref<engine::SceneObject> validatable;

protected:
    void onValidate() override;
};

/// Makes its `validatable` control interactable exactly while its validators agree.
class SelectableValidationResolver : public ui::AbstractValidationResolver<IValidator> {
public:
    static void Describe(engine::Type<SelectableValidationResolver>& type);

    engine::Ref<engine::Selectable> validatable;

protected:
    void onValidate() override;
};

/// Keeps the control on its object interactable exactly while all, or any, of the dirty validators there pass;
/// re-run whenever one of them announces a change.
class DirtySelectableValidator : public data::DirtyBehaviour {
public:
    enum class ActiveType { Any, All };
    BOOST_DESCRIBE_NESTED_ENUM(ActiveType, Any, All)

    static void Describe(engine::Type<DirtySelectableValidator>& type);

    void OnStart() override;
    void OnDestroy() override;
    void DirtyUpdate() override;

    ActiveType type = ActiveType::All;

private:
    std::vector<engine::Ref<IDirtyValidator>> validators;
    engine::Ref<engine::Selectable> selectable;
    engine::Ref<data::UpdateManager> updateManager;
};

/// True when the list holds one of the ids.
bool HoldsAny(const std::vector<core::EntityID>& list, const std::vector<core::EntityID>& ids);

}  // namespace kvr::playmat
