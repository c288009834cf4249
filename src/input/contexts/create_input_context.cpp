/*
 * Manages the life of a panel's input context. Enabling builds the context at once and starts a
 * routine that adds it to the manager a frame later, refreshes it, and announces it after one more
 * frame. Removal stops that routine and takes back a context already added. The hierarchical
 * variants gather controls from the scene tree and refresh them when a version sum changes, and
 * the canvas group variant replaces the enable and disable triggers with a check in each frame.
 */
#include "input/contexts/create_input_context.h"

#include "engine/assets/scenes.h"
#include "engine/canvas/canvas_group.h"

namespace kvr::input {

using namespace engine;

namespace {

void collectControlsBelow(const Transform& parent, Selectables& controls) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const Transform& child = parent.Child(i);
        for (const auto& control : child.sceneObject().GetComponents<Selectable>()) controls.push_back(control);
        // The marker is tested after the child's own controls were added, so these still belong to
        // the context and only those further down are left out.
        if (!child.GetComponent<TerminateHeirarchicalContextTree>()) collectControlsBelow(child, controls);
    }
}

}  // namespace

void CreateInputContext::Describe(Type<CreateInputContext>& type) {
    type.Base<Component>()
        .Field("initialSelectionPriority", &CreateInputContext::initialSelectionPriority)
        .Field("inputActions", &CreateInputContext::inputActions)
        .Field("suppressGlobalInput", &CreateInputContext::suppressGlobalInput)
        .Field("layer", &CreateInputContext::layer)
        .Field("contextCameraTag", &CreateInputContext::contextCameraTag)
        .Field("contextCamera", &CreateInputContext::contextCamera)
        .Field("OnContextCreated", &CreateInputContext::OnContextCreated)
        .Operation("UpdateContextLayer", &CreateInputContext::UpdateContextLayer);
}

void CreateInputContext::UpdateContextLayer(int newLayer) {
    layer = newLayer;
    // While inactive, only the number is stored; the next enabling uses it.
    if (!IsActiveAndEnabled()) return;
    // Removal must come first, since it stops all routines and would otherwise cancel the new
    // push.
    removeContext();
    createContext(nullptr);
}

void CreateInputContext::OnEnable() {
    if (!contextCamera) {
        // A camera found by tag stays in the field, so later enablings skip the search. Without a
        // tagged object it remains unset.
        if (const auto tagged = Scenes::FindWithTag(contextCameraTag)) contextCamera = tagged->GetComponent<Camera>();
    }
    createContext(contextCamera);
}

void CreateInputContext::removeContext() {
    // A push still waiting for its frame ends here, so its context is never added; one already
    // added no longer raises `OnContextCreated`.
    StopAllRoutines();
    // Emptying the member makes a repeated call harmless, as when the canvas group variant is
    // destroyed after its group stopped blocking.
    const InputContextPtr context = std::exchange(createdContext, nullptr);
    if (context && contextManager) contextManager->RemoveContext(context);
}

void CreateInputContext::createContext(const Ref<Camera>& camera) {
    // The controls are collected now, before the routine waits; `dirtyUpdate` lets a subclass
    // catch up after the push.
    StartRoutine(push(std::make_shared<InputContext>(availableSelectables(), initialSelectionPriority,
                                                     Share(inputActions), suppressGlobalInput, layer, camera)));
}

Routine CreateInputContext::push(InputContextPtr context) {
    co_yield nullptr;
    contextManager = OnEventSystemOrThrow<InputContextManager>();
    // Must be set before `dirtyUpdate`, whose hierarchical override refreshes the context through
    // this member.
    createdContext = context;
    contextManager->AddContext(context);
    dirtyUpdate();
    co_yield nullptr;
    OnContextCreated.Raise();
}

void CreateExplicitInputContext::Describe(Type<CreateExplicitInputContext>& type) {
    type.Base<CreateInputContext>().Field("explicitAvailableSelectables",
                                          &CreateExplicitInputContext::explicitAvailableSelectables);
}

void CreateHeirarchicalInputContext::OnFrame() {
    // Before the first push the list of parents is empty, so both sides are 0 and nothing is
    // refreshed.
    if (version() != cachedVersion) dirtyUpdate();
}

Selectables CreateHeirarchicalInputContext::availableSelectables() const {
    Selectables controls;
    for (const auto& root : roots()) {
        if (root) collectControlsBelow(*root, controls);
    }
    return controls;
}

void CreateHeirarchicalInputContext::dirtyUpdate() {
    // The list is rebuilt as well as the controls, because a change below a root may have added or
    // removed versioned parents.
    dynamicParentTransforms.clear();
    for (const auto& root : roots()) {
        if (!root) continue;
        const auto below =
            root->sceneObject().GetComponentsInChildren<data::VersionedParentTransform>(Inactive::Include);
        dynamicParentTransforms.insert(dynamicParentTransforms.end(), below.begin(), below.end());
    }
    if (createdContext) createdContext->UpdateAvailableSelectables(availableSelectables());
    // Comes last, because the sum must cover the new list; one taken over the old list could
    // differ in the next frame and cause another refresh.
    cachedVersion = version();
}

std::uint64_t CreateHeirarchicalInputContext::version() const {
    std::uint64_t sum = 0;
    // Versions 3 and 4 give 7; when the second becomes 5, the sum of 8 no longer matches the
    // cached one. A parent that is gone counts as 0.
    for (const auto& parent : dynamicParentTransforms) sum += parent ? parent->Version() : 0;
    return sum;
}

void CreateMultiHeirarchyInputContext::Describe(Type<CreateMultiHeirarchyInputContext>& type) {
    type.Base<CreateHeirarchicalInputContext>().Field("hierarchyParents",
                                                      &CreateMultiHeirarchyInputContext::hierarchyParents);
}

void CreateBlockingInputContextForCanvasGroup::OnFrame() {
    const bool blocks = GetComponent<CanvasGroup>()->blocksRaycasts;
    // The cached state starts empty, which equals neither true nor false, so the first frame
    // always counts as a change.
    if (std::exchange(cachedState, blocks) == blocks) return;
    removeContext();
    // Names the base class because this class overrides `OnEnable` to do nothing.
    if (blocks) CreateInputContext::OnEnable();
}

}  // namespace kvr::input
