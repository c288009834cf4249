/*
 * Shows a composition by cloning a template under a parent, and moves the result to a screen
 * point, either in world space or on a canvas. Activate and Deactivate store the data first and
 * then let dirtyUpdate bring the clone in line with it. The derived types turn a screen point into
 * their own kind of position, and predict the area they would cover there from the template's
 * bounds.
 */
#include "ui/popups/contents/simple_contents.h"

#include "engine/picking/collider.h"
#include "engine/scene/instantiate.h"
#include "ui/geometry/canvas_util.h"
#include "ui/popups/contents/content_area.h"

namespace kvr::ui {

using namespace engine;

using data::SubscriptionProvider;

void GrytContentSimpleBase::Describe(Type<GrytContentSimpleBase>& type) {
    type.Base<Component>()
        .Field("targetInstanceParent", &GrytContentSimpleBase::targetInstanceParent)
        .Field("targetTemplate", &GrytContentSimpleBase::targetTemplate)
        .Field("targetScale", &GrytContentSimpleBase::targetScale);
}

void GrytContentSimpleBase::Activate(data::DataCompositionPtr data) {
    targetData = std::move(data);
    activate(targetData);
    dirtyUpdate();
}

void GrytContentSimpleBase::Deactivate() {
    targetData = nullptr;
    deactivate();
    dirtyUpdate();
}

// Goes by the data the copy already shows, so the call after a move ends early while the data is
// the same. Otherwise the old copy is destroyed first, and std::exchange empties the member in the
// same step, so it never keeps a destroyed object when the method then returns or throws.
void GrytContentSimpleBase::dirtyUpdate() {
    if (targetInstance) {
        if (targetInstance->Data() == getDataCompositionForTargetInstance()) return;
        Destroy(std::exchange(targetInstance, nullptr)->sceneObject());
    }
    if (!targetData) return;
    targetInstance = spawnTemplateInstance();
    targetInstance->SetData(getDataCompositionForTargetInstance());
    configureTargetInstance(*targetInstance);
    // Multiplies the scale the copy has from its template: 2 with a targetScale of 1.5 gives 3.
    // The factor must be applied once per copy, which holds because this runs only for a newly
    // spawned one.
    targetInstance->transform().SetLocalScale(targetInstance->transform().LocalScale() * targetScale);
}

Ref<SubscriptionProvider> GrytContentSimpleBase::spawnTemplateInstance() {
    if (!targetTemplate) throw InvalidOperationException("No SubscriptionProvider on ");
    const Ref<SubscriptionProvider> instance = Instantiate(targetTemplate, targetInstanceParent);
    instance->transform().SetLocalPosition(Vector3(0));
    return instance;
}

void GrytContentSimpleBase::configureTargetInstance(SubscriptionProvider& instance) {
    for (const auto& collider : instance.sceneObject().GetComponentsInChildren<BoxCollider>()) {
        collider->SetEnabled(false);
    }
}

Bounds GrytContentSimpleBase::getTargetTemplateBounds() const {
    return targetTemplate->GetComponent<core::BehaviourBounds>()->Bounds();
}

void GrytCamSpaceContentSimple::Describe(Type<GrytCamSpaceContentSimple>& type) {
    type.Base<GrytContentSimpleBase>()
        .Field("contentCamera", &GrytCamSpaceContentSimple::contentCamera)
        .Field("cameraDepth", &GrytCamSpaceContentSimple::cameraDepth);
}

void GrytCamSpaceContentSimple::SetRootScreenPosition(Vector2 rootScreenPosition) {
    const Vector3 position = contentCamera->ScreenToWorldPoint({rootScreenPosition, cameraDepth});
    if (Approximately(transform().Position(), position)) return;
    transform().SetPosition(position);
    dirtyUpdate();
}

core::ScreenRect GrytCamSpaceContentSimple::GetScreenAreaOccupiedAtRootPosition(Vector2 rootScreenPosition) {
    if (!TargetData()) throw InvalidOperationException("No meaningful answer is possible!");
    // The pose is built from the template and the parent, not from the live copy, so the question
    // can be asked for a point at which the content does not stand yet.
    const auto pose = core::LocalTransform(targetTemplate->transform()).ToGlobal(targetInstanceParent);
    return ContentArea::InCamera(rootScreenPosition, getTargetTemplateBounds(), pose, *contentCamera, cameraDepth);
}

void GrytCanvasContentSimple::Describe(Type<GrytCanvasContentSimple>& type) {
    type.Base<GrytContentSimpleBase>().Field("contentCanvas", &GrytCanvasContentSimple::contentCanvas);
}

void GrytCanvasContentSimple::SetRootScreenPosition(Vector2 rootScreenPosition) {
    const Vector2 position = CanvasUtil::ScreenPointToCanvasPoint(rootScreenPosition, *ContentCanvas());
    if (Approximately(rectTransform().AnchoredPosition(), position)) return;
    rectTransform().SetAnchoredPosition(position);
    dirtyUpdate();
}

core::ScreenRect GrytCanvasContentSimple::GetScreenAreaOccupiedAtRootPosition(Vector2 rootScreenPosition) {
    return ContentArea::OnCanvas(rootScreenPosition, getTargetTemplateBounds(), targetScale, *targetInstanceParent,
                                 transform(), *ContentCanvas());
}

}  // namespace kvr::ui
