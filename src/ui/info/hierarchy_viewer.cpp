/*
 * Lists the scene's objects as indented rows with toggles. A refresh walks the roots depth first
 * into a flat list, then fills, adds or hides rows to match it. It runs on enabling and on
 * request, so an object created later has no row until the next refresh. In between, a row polls
 * its linked object each frame to keep its toggle and opacity current.
 */
#include "ui/info/hierarchy_viewer.h"

#include "engine/assets/scenes.h"
#include "engine/events/event_system.h"
#include "engine/scene/instantiate.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void HierarchyItemRenderer::Describe(Type<HierarchyItemRenderer>& type) {
    type.Base<Component>()
        .Field("nameLabel", &HierarchyItemRenderer::nameLabel)
        .Field("activeToggle", &HierarchyItemRenderer::activeToggle)
        .Field("layoutGroup", &HierarchyItemRenderer::layoutGroup)
        .Field("canvasGroup", &HierarchyItemRenderer::canvasGroup)
        .Operation("ToggleChanged", &HierarchyItemRenderer::ToggleChanged);
}

void HierarchyItemRenderer::SetLinkedSceneObject(SceneObject& object) {
    linkedSceneObject = object;
    nameLabel->text = object.Name();
    // Set silently, since a notification would reach `ToggleChanged` and write the flag back to
    // the object.
    activeToggle->SetIsOnWithoutNotify(object.ActiveSelf());
}

void HierarchyItemRenderer::ToggleChanged(bool active) {
    if (linkedSceneObject) linkedSceneObject->SetActive(active);
}

void HierarchyItemRenderer::OnFrame() {
    activeToggle->SetIsOnWithoutNotify(linkedSceneObject && linkedSceneObject->ActiveSelf());
    // Opacity follows the whole chain of parents, the toggle just the object's own flag: an active
    // child of an inactive parent shows a ticked toggle at half opacity.
    canvasGroup->alpha = linkedSceneObject && linkedSceneObject->ActiveInHierarchy() ? ACTIVE_ALPHA : INACTIVE_ALPHA;
}

void HierarchyInfoRenderer::Describe(Type<HierarchyInfoRenderer>& type) {
    type.Base<Component>()
        .Field("itemTemplate", &HierarchyInfoRenderer::itemTemplate)
        .Field("itemListParent", &HierarchyInfoRenderer::itemListParent)
        .Operation("Refresh", &HierarchyInfoRenderer::Refresh);
}

void HierarchyInfoRenderer::Refresh() {
    const std::vector<SceneObjectHierarchyData> entries = allObjects();
    while (itemRenderers.size() < entries.size()) itemRenderers.push_back(Instantiate(itemTemplate, itemListParent));
    // Rows are kept for reuse, not destroyed: if 10 entries shrink to 7, rows 7 to 9 are switched
    // off until a longer list needs them.
    for (std::size_t index = 0; index < itemRenderers.size(); ++index) {
        if (index < entries.size()) show(*itemRenderers[index], entries[index]);
        itemRenderers[index]->sceneObject().SetActive(index < entries.size());
    }
}

std::vector<HierarchyInfoRenderer::SceneObjectHierarchyData> HierarchyInfoRenderer::allObjects() const {
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    std::vector<SceneObjectHierarchyData> entries;
    for (const Ref<SceneObject>& root : Scenes::RootObjects()) {
        const bool holdsEventSystem = eventSystem && root == &eventSystem->sceneObject();
        // Skipping a root skips all that is below it. Inactive children of a listed root are still
        // collected, so they can be switched on here.
        if (root->ActiveSelf() && !root->hidden && !holdsEventSystem) collect(*root, 0, entries);
    }
    return entries;
}

void HierarchyInfoRenderer::collect(SceneObject& object, int depth,
                                    std::vector<SceneObjectHierarchyData>& entries) const {
    // Leaves out the viewer's own object together with everything below it.
    if (&object == &sceneObject()) return;
    // The parent goes in before its children, so the flat list reads from top to bottom like the
    // tree.
    entries.push_back({object, depth});
    for (const Ref<Transform>& child : object.transform().Children()) collect(child->sceneObject(), depth + 1, entries);
}

void HierarchyInfoRenderer::show(HierarchyItemRenderer& row, const SceneObjectHierarchyData& entry) const {
    row.SetLinkedSceneObject(*entry.SceneObject);
    // A root starts at 0, its child at 20 and its grandchild at 40.
    row.SetIndent(entry.Depth * INDENT_SIZE);
    // Switching off an object above the viewer would leave no way to switch it on again.
    row.activeToggle->SetInteractable(!transform().IsChildOf(entry.SceneObject->transform()));
}

}  // namespace kvr::ui
