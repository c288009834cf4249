/*
 * Times a hover pop-up from the pointer's arrival to its end. Entering sets a due time,
 * ManagedUpdate begins the pop-up once that time has come and the manager agrees, and leaving or
 * being disabled ends it. Subclasses supply what beginning and ending look like.
 */
#include "companion/tooltips/base_gryt.h"

#include "companion/tooltips/gryt_manager.h"
#include "core/services/finder.h"
#include "engine/canvas/canvas.h"
#include "engine/device/screen.h"
#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;

void BaseGryt::Describe(Type<BaseGryt>& type) {
    type.Base<Component>().Field("grytDelay", &BaseGryt::grytDelay);
}

// Corner 0 is the lower left and corner 2 the upper right. If both sides stick out, the larger
// overhang wins: on a screen 1920 wide, a rectangle from -30 to 1930 gives -30, not 10.
Vector2 BaseGryt::CalculateRectTransformEdgeBleed(const RectTransform& rect, const Ref<Camera>& camera) {
    const auto corners = rect.WorldCorners();
    const Vector2 below = glm::min(WorldToScreenPoint(camera, corners[0]), Vector2(0));
    const Vector2 beyond = glm::max(WorldToScreenPoint(camera, corners[2]) - Vector2(Screen::Size()), Vector2(0));
    return {-below.x > beyond.x ? below.x : beyond.x, -below.y > beyond.y ? below.y : beyond.y};
}

void BaseGryt::ShowAfter(float seconds) {
    showGrytTime = Time::Unscaled() + seconds;
}

void BaseGryt::ManagedUpdate() {
    if (!isPointerEntered) return;
    const bool isDue = Time::Unscaled() >= showGrytTime;
    // Asks for a frame at the due time, as the pointer may rest without causing one.
    if (!isDue) Time::WakeAtUnscaled(showGrytTime);
    if (!active) {
        // The manager is asked only when the pop-up is due, because asking ends another source's
        // pop-up. A refusal leaves this one waiting, and it asks again on its next turn.
        active = isDue && grytManager->SetCurrent(this);
        if (active) initGryt(enterEventData);
        if (!active) return;
    }
    if (!isDue) hide();
    updateGryt();
}

void BaseGryt::OnStart() {
    grytManager = core::Finder::FindOrThrow<GrytManager>();
    grytManager->RegisterGryt(this);
}

void BaseGryt::OnDestroy() {
    if (grytManager) grytManager->UnregisterGryt(this);
}

void BaseGryt::OnPointerEnter(PointerEventData& event) {
    if (event.pointerEnter != &sceneObject() && !transform().AsRect()) return;
    OnPointerEnter();
    enterEventData = event;
}

void BaseGryt::OnPointerEnter() {
    isPointerEntered = true;
    ShowAfter(grytDelay);
}

void BaseGryt::leave() {
    hide();
    enterEventData.reset();
    isPointerEntered = false;
}

void BaseGryt::hide() {
    // The flag falls before endGryt runs, so one beginning gets at most one end, even if hide is
    // reached again.
    if (std::exchange(active, false)) endGryt();
}

void HinterGryt::Describe(Type<HinterGryt>& type) {
    type.Base<BaseGryt>().Field("animator", &HinterGryt::animator).Field("mouseoverName", &HinterGryt::mouseoverName);
}

void HinterGryt::initGryt(const std::optional<PointerEventData>& /*event*/) {
    animator->SetBool(mouseoverName, true);
}

void HinterGryt::endGryt() {
    if (animator) animator->SetBool(mouseoverName, false);
}

}  // namespace kvr::companion
