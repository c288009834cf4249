/*
 * Shows a localized text next to an object while it is held. A press starts a routine that waits
 * for the manager's hold time and then has the manager create, fill and place a view. Release,
 * disabling or a new press stops a wait that is still running and sends a shown view into its
 * closing transition.
 */
#include "ui/info/info_views.h"

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/scene/instantiate.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void InfoView::Describe(Type<InfoView>& type) {
    type.Base<Component>()
        .Field("label", &InfoView::label)
        .Field("anim", &InfoView::anim)
        .Operation("DestroyFromAnimation", &InfoView::DestroyFromAnimation);
}

void InfoView::Init(const std::string& key) {
    label->text = core::L::LT(key);
}

void InfoViewManager::Describe(Type<InfoViewManager>& type) {
    type.Base<Component>()
        .Field("defaultViewTemplate", &InfoViewManager::defaultViewTemplate)
        .Field("container", &InfoViewManager::container)
        .Field("canvasRect", &InfoViewManager::canvasRect)
        .Field("cam", &InfoViewManager::cam)
        .Field("tapDuration", &InfoViewManager::tapDuration);
}

Ref<InfoView> InfoViewManager::Show(const std::string& viewString, const Transform& relativeTo, Vector3 offset) {
    const Ref<InfoView> view = Instantiate(defaultViewTemplate, container);
    view->Init(viewString);

    const Vector2 source = cam->WorldToViewportPoint(relativeTo.Position());
    // Per axis, 0 below the middle of the viewport and 1 from the middle on: an object at (0.8,
    // 0.3) gives the pivot (1, 0).
    const Vector2 pivot = glm::step(0.5F, source);
    // Pivot 0 keeps an axis and pivot 1 negates it: with (1, 0), an offset of (10, 5, 2) becomes
    // (-10, 5, 2).
    const Vector3 inwards = offset * Vector3(1.0F - 2.0F * pivot, 1);
    const Vector2 place = cam->WorldToViewportPoint(relativeTo.TransformPoint(inwards));
    // Viewport shares become canvas units from the lower left corner: 0.25 of a width of 800 is
    // 200.
    view->rectTransform().SetAnchoredPosition(place * canvasRect->LocalRect().Size());
    view->rectTransform().SetPivot(pivot);
    return view;
}

void ShowInfoViewOnTapAndHold::Describe(Type<ShowInfoViewOnTapAndHold>& type) {
    type.Base<Component>()
        .Field("viewString", &ShowInfoViewOnTapAndHold::viewString)
        .Field("offset", &ShowInfoViewOnTapAndHold::offset)
        .Field("relativeTo", &ShowInfoViewOnTapAndHold::relativeTo);
}

void ShowInfoViewOnTapAndHold::OnStart() {
    if (!relativeTo) relativeTo = transform();
}

void ShowInfoViewOnTapAndHold::OnPointerDown(PointerEventData&) {
    // A second press may come before any release. Without this, the new view would replace the old
    // one in `instance`, and nothing would close the old one.
    clear();
    holdRoutine = StartRoutine(showAfterHold());
}

Routine ShowInfoViewOnTapAndHold::showAfterHold() {
    const auto manager = core::Finder::FindOrThrow<InfoViewManager>();
    // `clear` stops the routine during this wait, so a shorter tap shows nothing.
    co_yield WaitForSeconds{manager->tapDuration};
    instance = manager->Show(viewString, relativeTo ? *relativeTo : transform(), offset);
}

void ShowInfoViewOnTapAndHold::clear() {
    // Both members are emptied as they are read, so a second call, such as a disable after a
    // release, finds nothing left to do.
    if (const engine::RoutineHandle running = std::exchange(holdRoutine, nullptr); running && !running->IsDone()) {
        running->Stop();
    }
    if (const Ref<InfoView> shown = std::exchange(instance, nullptr)) shown->TransitionOut();
}

}  // namespace kvr::ui
