/*
 * Switches named hints on pieces and controls. HintManager maps an entity id to its registered
 * Hinter, which finds the model of a flavour, spawns its template on first use, and sets a bool or
 * trigger on the view's animator. ViewHinter does the same without the map, for callers that hold
 * it directly. The activators drive a Hinter from the event system's current selection. Spawn and
 * despawn events of the pool frame most of this state, so what is set up for one use of a pooled
 * object is dropped before the next.
 */
#include "playmat/hints/hints.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "input/base/event_system_extensions.h"
#include "playmat/camera/environment_camera.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {

using namespace engine;

namespace {

/// The model of the flavour; a later one of the same flavour wins.
HintViewModel* modelFor(std::vector<HintViewModel>& hints, const std::string& flavor) {
    // Searching from the back gives the later model precedence: of Default, Glow, Default, the
    // third is returned. The pointer aims into the vector, so it holds only until the vector
    // changes.
    const auto found = std::ranges::find(hints.rbegin(), hints.rend(), flavor, &HintViewModel::flavor);
    return found == hints.rend() ? nullptr : &*found;
}

// Called on creation, before any template has been spawned, so an instance met here was already
// set on the model.
void initPlaced(std::vector<HintViewModel>& hints) {
    for (HintViewModel& model : hints) {
        if (model.instance) model.instance->Init(model.instantiationMode, true);
    }
}

/// Spawns the model's template once, as a child of the pool item.
HintViewModel* spawnIfNeeded(HintViewModel* model, const Ref<ui::PoolableItem>& poolItem) {
    // The model comes back unchanged when there is nothing to spawn, so a non-null result may
    // still lack an instance and callers test for both.
    if (!model || model->instance || model->instantiationMode != HintViewModel::InstantiationMode::Template ||
        !model->template_) {
        return model;
    }
    const auto pools = core::Finder::FindOrThrow<ui::PoolManager>();
    // Keeping the spawned view in the model makes later calls return early. Once that view is
    // destroyed the reference tests false, and the next hint spawns a new one.
    model->instance = pools->Spawn(model->template_, poolItem, model->container);
    if (model->instance) model->instance->Init(model->instantiationMode, false);
    return model;
}

// Only views in Template mode go away here; those in Instance mode ignore the call and remain for
// the next use.
void completeAll(std::vector<HintViewModel>& hints) {
    for (HintViewModel& model : hints) {
        if (model.instance) model.instance->OnHintComplete();
    }
}

}  // namespace

void HintViewModel::Describe(Type<HintViewModel>& type) {
    // The serialised name is "template", while the member carries an underscore because the bare
    // word is a C++ keyword.
    type.Field("flavor", &HintViewModel::flavor)
        .Field("instantiationMode", &HintViewModel::instantiationMode)
        .Field("instance", &HintViewModel::instance)
        .Field("template", &HintViewModel::template_)
        .Field("container", &HintViewModel::container);
}

// Hint views

void HintView::Describe(Type<HintView>& type) {
    type.Base<Component>()
        .Field("view", &HintView::view)
        .Operation("OnHintComplete", &HintView::OnHintComplete)
        .Operation("OnHintCompleteOnStrength", &HintView::OnHintCompleteOnStrength);
}

void HintView::Init(HintViewModel::InstantiationMode instantiationMode, bool isLocal) {
    mode = instantiationMode;
    local = isLocal;
    // A view that is already set is kept. Without one, the sibling component is tried, and the
    // result may still be null.
    if (!view) view = GetComponent<boardview::ZindleView>();
}

// Looked up at each call, with the animator of the view before the one on this object. It may be
// null, in which case SetHint and SetTrigger do nothing.
Ref<Animator> HintView::animator() const {
    if (view && view->Animator()) return view->Animator();
    return GetComponent<Animator>();
}

void HintView::SetHint(const std::string& strength, bool value) {
    if (const auto anim = animator()) anim->SetBool(strength, value);
}

void HintView::SetTrigger(const std::string& trigger) {
    if (const auto anim = animator()) anim->SetTrigger(trigger);
}

void HintView::OnHintComplete() {
    // The model's instance is a reference, which tests false once the view is gone.
    if (mode == HintViewModel::InstantiationMode::Template) DestroyImmediate(sceneObject());
}

// With no animator there is no bool to hold the view, so the hint counts as complete. If "Hinted"
// is still true, a call with "Hinted" leaves the view alone; after SetHint("Hinted", false) the
// same call completes it.
void HintView::OnHintCompleteOnStrength(const std::string& strength) {
    const auto anim = animator();
    if (!anim || !anim->GetBool(strength)) OnHintComplete();
}

// Hinters

void Hinter::Describe(Type<Hinter>& type) {
    type.Base<boardview::Observer>().Field("hints", &Hinter::hints).Field("fallback", &Hinter::fallback);
}

void Hinter::OnCreate() {
    initPlaced(hints);
    // Listening from creation on sees a despawn that comes before the first start.
    view = sceneObject().GetComponentInParent<boardview::EntityView>(Inactive::Include);
    // Inactive objects are included, since a pooled parent may be inactive when this runs.
    poolItem = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include);
    if (poolItem) poolItem->OnDespawn.Add(this, &Hinter::onDespawn);
}

// Takes the entry out of the manager's map, which would otherwise keep a reference to a destroyed
// hinter.
void Hinter::OnDestroy() {
    unregister();
}

// Registers afresh on each update, because the view may have changed its entity. When it goes from
// entity A to entity B, the entry of A is removed while entityID still names A, and only then is B
// entered.
void Hinter::DirtyUpdate() {
    if (!manager) core::Finder::FindOrThrow(manager);
    unregister();
    const data::EntityPtr entity = parentData();
    // A view without an entity, or on a layer other than 0, ends up unregistered, so it can't
    // displace the hinter of the main-layer view under the same id.
    if (!entity || !parent || parent->Layer != 0) return;
    // Must be set before registering, since the manager reads the id from the hinter.
    entityID = entity->EntityID;
    manager->RegisterHinter(*this);
}

// Repeated calls do nothing, as the first one empties the id. The reset comes last because the
// manager needs the id to find the entry.
void Hinter::unregister() {
    if (manager && entityID) manager->UnRegisterHinter(*this);
    entityID.reset();
}

// Unregistering comes first because it needs the manager; the next DirtyUpdate finds the manager
// again. Dropping the fallback keeps a reused piece from passing hints to the hinter of its former
// use.
void Hinter::onDespawn(Ref<ui::PoolableItem> /*item*/) {
    unregister();
    manager = nullptr;
    completeAll(hints);
    fallback = nullptr;
}

HintViewModel* Hinter::initHint(const std::string& flavor) {
    // With an entity view, the pool item on that view's own object becomes the parent of the
    // spawned hint; otherwise it is the item found on creation.
    return spawnIfNeeded(modelFor(hints, flavor), view ? view->GetComponent<ui::PoolableItem>() : poolItem);
}

// An unknown flavour is passed on through the fallback's own virtual SetHint, so an override there
// takes part. With no fallback left, the hint is dropped silently.
void Hinter::SetHint(const std::string& flavor, const std::string& strength, bool value) {
    HintViewModel* model = initHint(flavor);
    if (!model) {
        if (fallback) fallback->SetHint(flavor, strength, value);
        return;
    }
    if (model->instance) model->instance->SetHint(strength, value);
}

void Hinter::SetTrigger(const std::string& flavor, const std::string& trigger) {
    // Walks the fallback chain to the first hinter that has the flavour and stops there, even if
    // no view could be spawned. The chain must not lead back to itself, or an unknown flavour
    // would never end the loop.
    for (Hinter* each = this; each; each = each->fallback.Get()) {
        if (!modelFor(each->hints, flavor)) continue;
        HintViewModel* model = each->initHint(flavor);
        if (model && model->instance) model->instance->SetTrigger(trigger);
        return;
    }
}

void ViewHinter::Describe(Type<ViewHinter>& type) {
    type.Base<Component>().Field("hints", &ViewHinter::hints).Field("fallback", &ViewHinter::fallback);
}

void ViewHinter::OnCreate() {
    initPlaced(hints);
    poolable = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include);
    if (poolable) poolable->OnDespawn.Add(this, &ViewHinter::onDespawn);
}

// No manager is involved here, so only the spawned views and the fallback need to be let go.
void ViewHinter::onDespawn(Ref<ui::PoolableItem> /*item*/) {
    completeAll(hints);
    fallback = nullptr;
}

HintViewModel* ViewHinter::initHint(const std::string& flavor) {
    return spawnIfNeeded(modelFor(hints, flavor), poolable);
}

void ViewHinter::SetHint(const std::string& flavor, const std::string& strength, bool value) {
    // The first hinter in the chain with this flavour takes the hint and ends the walk; if none
    // has it, nothing happens.
    for (ViewHinter* each = this; each; each = each->fallback.Get()) {
        if (!modelFor(each->hints, flavor)) continue;
        HintViewModel* model = each->initHint(flavor);
        if (model && model->instance) model->instance->SetHint(strength, value);
        return;
    }
}

void ViewHinter::SetTrigger(const std::string& flavor, const std::string& trigger) {
    for (ViewHinter* each = this; each; each = each->fallback.Get()) {
        if (!modelFor(each->hints, flavor)) continue;
        HintViewModel* model = each->initHint(flavor);
        if (model && model->instance) model->instance->SetTrigger(trigger);
        return;
    }
}

// The manager

void HintManager::Describe(Type<HintManager>& type) {
    type.Base<Component>();
}

void HintManager::RegisterHinter(Hinter& hinter) {
    // A hinter without an id is not entered. For an id already in the map, the assignment
    // overwrites the older reference.
    if (hinter.EntityID()) hinterMap[*hinter.EntityID()] = hinter;
}

void HintManager::UnRegisterHinter(Hinter& hinter) {
    if (!hinter.EntityID()) return;
    const auto found = hinterMap.find(*hinter.EntityID());
    // The identity check matters when two hinters share an id: if A registers, then B, a later
    // unregistering of A leaves the entry of B in place.
    if (found != hinterMap.end() && found->second == &hinter) hinterMap.erase(found);
}

// Uses find rather than the index operator, so asking for an unknown id returns null and adds no
// entry.
Ref<Hinter> HintManager::HinterFor(const core::EntityID& id) const {
    const auto found = hinterMap.find(id);
    return found == hinterMap.end() ? nullptr : found->second;
}

void HintManager::SetHint(const core::EntityID& id, const std::string& flavor, const std::string& strength,
                          bool value) {
    if (const Ref<Hinter> hinter = HinterFor(id)) hinter->SetHint(flavor, strength, value);
}

void HintManager::SetHint(const std::vector<core::EntityID>& ids, const std::string& flavor,
                          const std::string& strength, bool value) {
    for (const core::EntityID& id : ids) SetHint(id, flavor, strength, value);
}

void HintManager::SetTrigger(const core::EntityID& id, const std::string& flavor, const std::string& trigger) {
    if (const Ref<Hinter> hinter = HinterFor(id)) hinter->SetTrigger(flavor, trigger);
}

void HintManager::SetTrigger(const std::vector<core::EntityID>& ids, const std::string& flavor,
                             const std::string& trigger) {
    // An id listed twice has its trigger set twice, whereas a repeated id in SetHint merely writes
    // the same bool again.
    for (const core::EntityID& id : ids) SetTrigger(id, flavor, trigger);
}

// Activators

void SelectableHintActivator::Describe(Type<SelectableHintActivator>& type) {
    type.Base<boardview::Observer>()
        .Field("hintRoot", &SelectableHintActivator::hintRoot)
        .Field("inputType", &SelectableHintActivator::inputType)
        .Field("hintFlavor", &SelectableHintActivator::hintFlavor)
        .Field("hintStrengthEnabled", &SelectableHintActivator::hintStrengthEnabled)
        .Field("hintStrengthDisabled", &SelectableHintActivator::hintStrengthDisabled);
}

// Without a pool item no spawn event arrives, and init then waits for the first DirtyUpdate.
void SelectableHintActivator::OnCreate() {
    const auto item = sceneObject().GetComponentInParent<ui::PoolableItem>(Inactive::Include);
    if (!item) return;
    item->OnSpawn.Add(this, &SelectableHintActivator::onSpawn);
    item->OnDespawn.Add(this, &SelectableHintActivator::onDespawn);
}

// The flag is what stops a DirtyUpdate that arrives after destruction from running init and
// subscribing again.
void SelectableHintActivator::OnDestroy() {
    cleanUp();
    destroyed = true;
    initialized = false;
}

void SelectableHintActivator::init() {
    if (initialized) return;
    if (!hinter && hintRoot) hinter = hintRoot->GetComponentInChildren<Hinter>(Inactive::Include);
    // Stays false while no hinter is found, so the next DirtyUpdate tries again.
    initialized = static_cast<bool>(hinter);
    // Such a retry ends here once the selection is known, which keeps the object from subscribing
    // twice.
    if (currentSystemSelection) return;
    const Ref<EventSystem> system = EventSystem::Current();
    currentSystemSelection = system ? system->GetComponent<CurrentEventSystemSelection>() : nullptr;
    // A missing event system and one without the component both end in this exception; the
    // activator can't work without a selection to watch.
    if (!currentSystemSelection) core::Finder::ThrowNotFound(typeid(CurrentEventSystemSelection));
    core::Finder::FindOrThrow(updateManager);
    updateManager->UpdateMeWhenThisIsDirty(*this, currentSystemSelection);
}

void SelectableHintActivator::cleanUp() {
    if (!initialized) return;
    if (updateManager && currentSystemSelection) {
        // Has to run before the references below are cleared, since it needs both of them.
        updateManager->DontUpdateMeWhenThisIsDirty(*this, currentSystemSelection);
    }
    hinter = nullptr;
    updateManager = nullptr;
    currentSystemSelection = nullptr;
    initialized = false;
    hintActive = false;
}

void SelectableHintActivator::DirtyUpdate() {
    if (destroyed) return;
    if (!initialized) init();
    // All three must hold: a selection component, an input module of the configured type, and this
    // very object as the selected one. Selecting it with another kind of input leaves the hint
    // off.
    const bool selected = currentSystemSelection &&
                          input::GetModuleType(currentSystemSelection->CurrentInputModule()) == inputType &&
                          currentSystemSelection->CurrentSelectedSceneObject() == &sceneObject();
    if (selected) {
        activateHint();
    } else if (hintActive) {
        // Tested so that the hint is turned off once on losing the selection, not on every update
        // while unselected.
        hintActive = false;
        turnOff();
    }
}

void SelectableHintActivator::activateHint() {
    if (hintActive) return;
    // Clears both strengths before setting one. With the defaults, Weak and Hinted become false,
    // then Hinted becomes true.
    turnOff();
    hintActive = true;
    if (hinter) hinter->SetHint(hintFlavor, hintStrengthEnabled, true);
}

void SelectableHintActivator::turnOff() {
    if (!hinter) return;
    hinter->SetHint(hintFlavor, hintStrengthDisabled, false);
    hinter->SetHint(hintFlavor, hintStrengthEnabled, false);
}

void SelectionHintActivator::Describe(Type<SelectionHintActivator>& type) {
    type.Base<SelectableHintActivator>();
}

void SelectionHintActivator::init() {
    // Read before the base call, which may set the flag. A call that finds the activator already
    // initialised must not look for the selection again.
    const bool was = initialized;
    SelectableHintActivator::init();
    if (was || selection || !updateManager) return;
    // The match selection is optional: without it the activator still follows the event system.
    if (core::Finder::TryFind(selection)) updateManager->UpdateMeWhenThisIsDirty(*this, selection);
}

void SelectionHintActivator::cleanUp() {
    // Must precede the base cleanUp, which clears the updateManager needed here.
    if (selection && updateManager) updateManager->DontUpdateMeWhenThisIsDirty(*this, selection);
    selection = nullptr;
    SelectableHintActivator::cleanUp();
}

// On-screen validation

void OnScreenSelectableValidator::Describe(Type<OnScreenSelectableValidator>& type) {
    type.Base<data::DirtyBehaviour>().Field("visibilityCollider", &OnScreenSelectableValidator::visibilityCollider);
}

void OnScreenSelectableValidator::OnCreate() {
    Ref<ui::PoolableItem> item = GetComponent<ui::PoolableItem>();
    // The pool item is added when missing, because its events are what start and stop the
    // listening.
    if (!item) item = sceneObject().AddComponent<ui::PoolableItem>();
    item->OnSpawn.Add(this, &OnScreenSelectableValidator::onSpawn);
    item->OnDespawn.Add(this, &OnScreenSelectableValidator::onDespawn);
}

void OnScreenSelectableValidator::OnDestroy() {
    stopListening();
}

void OnScreenSelectableValidator::onSpawn(Ref<ui::PoolableItem> /*item*/) {
    core::Finder::TryFind(updateManager);
    // Removes any earlier subscription, so a second spawn without a despawn between doesn't leave
    // two.
    stopListening();
    if (const auto updates = core::Finder::TryFind<CameraUpdateManager>()) {
        updates->onCameraUpdate.Add(this, &OnScreenSelectableValidator::onCameraUpdate);
        cameraUpdates = updates;
    }
    if (const auto camera = core::Finder::TryFind<EnvironmentCameraManager>()) mainCam = camera->Cam();
    if (!visibilityCollider) visibilityCollider = GetComponent<BoxCollider>();
    if (!visibilityCollider) {
        core::Debug::LogError("[OnScreenSelectable] No Collider set to use for visibility. This component will noop",
                              this);
    }
}

void OnScreenSelectableValidator::onDespawn(Ref<ui::PoolableItem> /*item*/) {
    // A pooled piece must not go on announcing itself, nor test the view of a camera it no longer has.
    stopListening();
    mainCam = nullptr;
}

// The update manager is held as a plain component and cast back here. Does nothing when not
// listening.
void OnScreenSelectableValidator::stopListening() {
    if (const auto updates = cameraUpdates.As<CameraUpdateManager>()) {
        updates->onCameraUpdate.Remove(this, &OnScreenSelectableValidator::onCameraUpdate);
    }
    cameraUpdates = nullptr;
}

// Only queues this object for an update; the visibility test itself is in Validate.
void OnScreenSelectableValidator::onCameraUpdate() {
    if (updateManager) updateManager->Add(*this);
}

bool OnScreenSelectableValidator::Validate() {
    // The references are tested before use, so a missing collider or camera gives false.
    valid = visibilityCollider && mainCam && mainCam->Sees(visibilityCollider->WorldBounds());
    return valid;
}

void PileCountObserver::Describe(Type<PileCountObserver>& type) {
    type.Base<boardview::Observer>().Field("numberField", &PileCountObserver::numberField);
}

// Counts the direct children of the entity. Without an entity the former text stays.
void PileCountObserver::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    if (numberField && entity) numberField->SetText(std::to_string(entity->Children().Count()));
}

// Raises exactly one of the two events at each enabling, so listeners must be attached before then
// to hear it.
void ButtonHinter::OnEnable() {
    if (showHinter()) {
        OnShowHint.Raise();
    } else {
        OnHideHint.Raise();
    }
}

}  // namespace kvr::playmat
