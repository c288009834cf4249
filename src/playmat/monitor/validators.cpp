/*
 * Turns the state of the match and of the input into yes-or-no answers that switch controls and
 * objects. Two notifiers poll their source each frame and report to the update manager when it
 * changed; validators that listen to a notifier run again and report themselves in turn, and the
 * resolvers apply the outcome. `DirtySelectableValidator` instead subscribes to the validators on
 * its own object and sets the control there. Validators about entities compare the ids of the
 * provider on their object with a list taken from the match.
 */
#include "playmat/monitor/validators.h"

#include <algorithm>

#include "core/services/finder.h"
#include "input/base/event_system_extensions.h"
#include "match/selection/choice_interfaces.h"

namespace kvr::playmat {

using namespace engine;

namespace {

/// The ids of the provider on the validator's object; none without one.
const std::vector<core::EntityID>* providedIDs(const Component& validator) {
    const Ref<ISelectionIDProvider> provider = validator.GetComponent<ISelectionIDProvider>();
    // Points into the provider's own vector, so callers use it at once and don't keep it.
    return provider ? &provider->SelectionIDs() : nullptr;
}

}  // namespace

bool HoldsAny(const std::vector<core::EntityID>& list, const std::vector<core::EntityID>& ids) {
    // Compares pair by pair, so the cost can reach the product of both sizes; an empty side gives
    // false.
    return std::ranges::any_of(ids,
                               [&](const core::EntityID& id) { return std::ranges::find(list, id) != list.end(); });
}

void SelectionIDProvider::Describe(Type<SelectionIDProvider>& type) {
    type.Base<boardview::Observer>();
}

void SelectionIDProvider::start() {
    Init();
    // Without the reset on despawn, a pooled object that returns with the same entity would match
    // `cachedID` and skip taking its ids again.
    if (const auto poolable = GetPoolable()) poolable->OnDespawn.Add(this, &SelectionIDProvider::forget);
}

void SelectionIDProvider::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    // While no entity is bound the last ids stay in place.
    if (!entity || cachedID == entity->EntityID) return;
    cachedID = entity->EntityID;
    AcquireSelectionKeys();
}

void SelectionIDProvider::AcquireSelectionKeys() {
    // `cachedID` must be set before this runs, as `DirtyUpdate` sees to.
    selectionIDs = {*cachedID};
}

void SelectionIDProvider::forget(Ref<ui::PoolableItem> /*item*/) {
    cachedID.reset();
}

void SelectionNodeChangedNotifier::Describe(Type<SelectionNodeChangedNotifier>& type) {
    type.Base<Component>();
}

void SelectionNodeChangedNotifier::OnStart() {
    core::Finder::FindOrThrow(updateManager);
    core::Finder::FindOrThrow(selection);
}

void SelectionNodeChangedNotifier::OnFrame() {
    if (!selection) return;
    match::SelectionNodePtr node = selection->CurrentChoice();
    // Compares pointers, so a change inside the same node is not announced.
    if (node == cachedNode) return;
    cachedNode = std::move(node);
    updateManager->Add(*this);
}

void CurrentEventSystemSelection::Describe(Type<CurrentEventSystemSelection>& type) {
    type.Base<Component>();
}

void CurrentEventSystemSelection::OnStart() {
    // The manager is optional here: without one the state is still tracked, but nothing is
    // announced.
    core::Finder::TryFind(updateManager);
}

void CurrentEventSystemSelection::OnFrame() {
    const Ref<EventSystem> system = EventSystem::Current();
    const Ref<InputModule> module = system ? system->CurrentModule() : nullptr;
    const Ref<SceneObject> selected = system ? system->Selected() : nullptr;
    // One flag for both values, so a frame that changes module and selection announces once.
    bool changed = false;
    if (module != currentInputModule) {
        currentInputModule = module;
        changed = true;
    }
    if (selected != currentSelected) {
        currentSelected = selected;
        changed = true;
    }
    if (changed && updateManager) updateManager->Add(*this);
}

void BoardgamePieceMonitorValidTargetsValidator::Describe(Type<BoardgamePieceMonitorValidTargetsValidator>& type) {
    type.Base<boardview::NotifiedObserver>();
}

void BoardgamePieceMonitorValidTargetsValidator::validate() {
    const std::vector<core::EntityID>* ids = providedIDs(*this);
    // The conditional makes a temporary shared pointer whose life the reference extends, so the
    // list outlasts the check.
    const ValidTargetList& targets = notifier ? notifier->ValidTargets() : nullptr;
    valid = ids && targets && HoldsAny(*targets, *ids);
}

void EntityListSelectableValidator::Describe(Type<EntityListSelectableValidator>& type) {
    type.Base<boardview::NotifiedObserver>();
}

void EntityListSelectableValidator::validate() {
    const std::vector<core::EntityID>* ids = providedIDs(*this);
    const auto list =
        notifier ? std::dynamic_pointer_cast<match::IEntityListSelection>(notifier->CachedSelectionNode()) : nullptr;
    valid = ids && list && HoldsAny(list->AvailableSelections(), *ids);
}

void InputTypeActiveValidator::Describe(Type<InputTypeActiveValidator>& type) {
    type.Base<boardview::NotifiedObserver>().Field("inputType", &InputTypeActiveValidator::inputType);
}

void InputTypeActiveValidator::validate() {
    valid = notifier && notifier->CurrentType() == inputType;
}

void ActiveValidationResolver::Describe(Type<ActiveValidationResolver>& type) {
    type.Base<ui::AbstractValidationResolver<IActiveValidator>>().Field("validatable",
                                                                        &ActiveValidationResolver::validatable);
}

void ActiveValidationResolver::onValidate() {
    if (validatable) validatable->SetActive(Valid());
}

void SelectableValidationResolver::Describe(Type<SelectableValidationResolver>& type) {
    type.Base<ui::AbstractValidationResolver<IValidator>>().Field("validatable",
                                                                  &SelectableValidationResolver::validatable);
}

void SelectableValidationResolver::onValidate() {
    if (validatable) validatable->SetInteractable(Valid());
}

void DirtySelectableValidator::Describe(Type<DirtySelectableValidator>& type) {
    type.Base<data::DirtyBehaviour>().Field("type", &DirtySelectableValidator::type);
}

void DirtySelectableValidator::OnStart() {
    validators = sceneObject().GetComponents<IDirtyValidator>();
    selectable = GetComponent<Selectable>();
    core::Finder::FindOrThrow(updateManager);
    for (const Ref<IDirtyValidator>& validator : validators) updateManager->UpdateMeWhenThisIsDirty(*this, validator);
    // Brings the control into the right state at the start, before a validator has announced
    // anything.
    updateManager->MarkDirty(*this);
}

void DirtySelectableValidator::OnDestroy() {
    if (!updateManager) return;
    for (const Ref<IDirtyValidator>& validator : validators) {
        if (validator) updateManager->DontUpdateMeWhenThisIsDirty(*this, validator);
    }
}

void DirtySelectableValidator::DirtyUpdate() {
    const auto passes = [](const Ref<IDirtyValidator>& validator) { return validator && validator->Validate(); };
    // A null validator counts as failed. With one passing and one failing, `All` gives false and
    // `Any` true; with no validators at all, `All` gives true and `Any` false.
    const bool valid =
        type == ActiveType::All ? std::ranges::all_of(validators, passes) : std::ranges::any_of(validators, passes);
    // Written only on a difference, so a repeated result doesn't touch the control.
    if (selectable && selectable->Interactable() != valid) selectable->SetInteractable(valid);
}

}  // namespace kvr::playmat
