/*
 * Places and shapes an arrow between two screen points, and offers a tester that draws it along a
 * press. Show converts the points to canvas space, turns and sizes the parts, and records whether
 * head and reticle should be seen; OnFrame then moves their alphas towards those wishes. Hide
 * switches the arrow off and makes the next Show count as a first one. The tester listens for
 * press events, follows one press at a time and calls Show on each frame until that press ends.
 */
#include "playmat/tutorial/canvas_arrow.h"

#include <algorithm>

#include "core/events/event_dispatcher.h"
#include "core/services/finder.h"
#include "engine/input/input.h"
#include "engine/maths/scalar.h"
#include "engine/time/time.h"
#include "net/session/session_provider.h"
#include "ui/geometry/canvas_util.h"

namespace kvr::playmat {

using namespace engine;

namespace {

// Serves both as the shortest distance that is normalised into a direction and as the smallest
// divisor in the two length ramps, so equal end lengths do not divide by zero.
constexpr float NoDirection = 1e-5F;

float alphaOf(bool shown) {
    return shown ? 1.0F : 0.0F;
}

}  // namespace

void CanvasArrow::Describe(Type<CanvasArrow>& type) {
    type.Base<Component>()
        .Field("arrowRoot", &CanvasArrow::arrowRoot)
        .Field("rotationRoot", &CanvasArrow::rotationRoot)
        .Field("headRoot", &CanvasArrow::headRoot)
        .Field("head", &CanvasArrow::head)
        .Field("reticle", &CanvasArrow::reticle)
        .Field("reticleEmitter", &CanvasArrow::reticleEmitter)
        .Field("reticleFadeDuration", &CanvasArrow::reticleFadeDuration)
        .Field("bodyMask", &CanvasArrow::bodyMask)
        .Field("maskHeightOffset", &CanvasArrow::maskHeightOffset)
        .Field("bodyStretchZeroLength", &CanvasArrow::bodyStretchZeroLength)
        .Field("bodyStretchOneLength", &CanvasArrow::bodyStretchOneLength)
        .Field("maxUnstrestchedBodyLength", &CanvasArrow::maxUnstrestchedBodyLength)
        .Field("tailGroup", &CanvasArrow::tailGroup)
        .Field("tailAlphaZeroLength", &CanvasArrow::tailAlphaZeroLength)
        .Field("tailAlphaOneLength", &CanvasArrow::tailAlphaOneLength);
}

void CanvasArrow::OnCreate() {
    // These starting values agree with the flags' defaults, head wanted and reticle not, so
    // OnFrame has nothing to fade before the first Show.
    if (arrowRoot) arrowRoot->sceneObject().SetActive(false);
    if (head) head->alpha = 1;
    if (reticle) reticle->alpha = 0;
}

void CanvasArrow::OnStart() {
    canvas = sceneObject().GetComponentInParent<Canvas>(Inactive::Include);
}

void CanvasArrow::Show(Vector2 source, Vector2 target, bool showReticleNow) {
    // Show may be called before OnStart has run, so the canvas is looked up here too. Without one,
    // the points are used as they were given.
    if (!canvas) canvas = sceneObject().GetComponentInParent<Canvas>(Inactive::Include);
    if (canvas) {
        source = ui::CanvasUtil::ScreenPointToCanvasPoint(source, *canvas);
        target = ui::CanvasUtil::ScreenPointToCanvasPoint(target, *canvas);
    }
    const float distance = Magnitude(target - source);
    if (rotationRoot) {
        rotationRoot->SetAnchoredPosition(source);
        // Points that nearly coincide have no usable direction, so the arrow is left unturned
        // instead of dividing by a length near zero.
        const Quaternion turn = distance <= NoDirection
                                    ? Quaternion(1, 0, 0, 0)
                                    : FromToRotation({0, 1, 0}, Vector3((target - source) / distance, 0));
        rotationRoot->SetLocalRotation(turn);
    }
    if (headRoot) headRoot->SetAnchoredPosition({0, distance});
    if (reticle) reticle->rectTransform().SetAnchoredPosition(target);
    shapeBody(distance);
    // The tail fades in with length: with the default limits of 120 and 240, a distance of 180
    // gives (180 - 120) / 120, an alpha of 0.5.
    if (tailGroup) {
        tailGroup->alpha =
            distance > tailAlphaOneLength ? 1
            : distance < tailAlphaZeroLength
                ? 0
                : (distance - tailAlphaZeroLength) / std::max(tailAlphaOneLength - tailAlphaZeroLength, NoDirection);
    }
    if (arrowRoot) arrowRoot->sceneObject().SetActive(true);
    showReticle = showReticleNow;
    // The head gives way only when the reticle is shown and the arrow is no longer than the length
    // at which the tail vanishes.
    showHead = !showReticle || distance > tailAlphaZeroLength;
    // When the arrow was already shown, the alphas are left to OnFrame, which fades them. Only the
    // first Show after a Hide goes on to set them directly.
    if (std::exchange(previousShow, true)) return;
    if (head) head->alpha = alphaOf(showHead);
    if (reticle) reticle->alpha = alphaOf(showReticle);
}

void CanvasArrow::shapeBody(float distance) {
    if (!bodyMask) return;
    // The offset is negative by default, so a distance of 100 would give -20 and is held at 0.
    const float length = std::max(distance + maskHeightOffset, 0.0F);
    const Vector2 size = bodyMask->SizeDelta();
    // Short bodies and unusable limits get a plain size at scale 1. What passes this check has a
    // share of at least 0 and positive lengths, which keeps the stretch below above zero for the
    // division.
    if (bodyStretchOneLength <= 0 || bodyStretchOneLength < bodyStretchZeroLength || length < bodyStretchZeroLength ||
        maxUnstrestchedBodyLength <= 0) {
        bodyMask->SetSizeDelta({size.x, length});
        bodyMask->SetLocalScale({1, 1, 1});
        return;
    }
    const float share =
        length > bodyStretchOneLength
            ? 1
            : (length - bodyStretchZeroLength) / std::max(bodyStretchOneLength - bodyStretchZeroLength, NoDirection);
    // With the defaults, a length of 500 has a share of 0.5 and a stretch of (750 / 512 - 1) * 0.5
    // + 1, about 1.232. The mask is then about 406 high, and scaling brings it back to 500. At
    // 1000 the share is 1, the stretch about 1.953 and the mask stays at 512.
    const float stretch =
        (std::max(length, bodyStretchOneLength) / maxUnstrestchedBodyLength - 1) * std::clamp(share, 0.0F, 1.0F) + 1;
    bodyMask->SetSizeDelta({size.x, length / stretch});
    bodyMask->SetLocalScale({1, stretch, 1});
}

void CanvasArrow::Hide() {
    if (arrowRoot) arrowRoot->sceneObject().SetActive(false);
    previousShow = false;
}

void CanvasArrow::OnFrame() {
    // A frame of 0.05 seconds with the default duration moves the alpha by 0.2, so a full fade
    // takes five such frames. A duration of zero finishes in one.
    const float rate = reticleFadeDuration > 0 ? Time::Delta() / reticleFadeDuration : 1;
    if (head) head->alpha = MoveTowards(head->alpha, alphaOf(showHead), rate);
    if (reticle) reticle->alpha = MoveTowards(reticle->alpha, alphaOf(showReticle), rate);
    // Particles wait until the reticle is fully opaque, so none are emitted during a fade in
    // either direction.
    if (reticleEmitter) reticleEmitter->emitting = reticle && reticle->alpha == 1;
}

void CanvasArrowTester::Describe(Type<CanvasArrowTester>& type) {
    type.Base<Component>();
}

void CanvasArrowTester::OnStart() {
    const Ref<net::SessionProvider> session = core::Finder::TryFind<net::SessionProvider>();
    if (session && session->Initialized()) {
        // Leaves before any listener is added, so the tester does not react to presses in a
        // running session.
        Destroy(this);
        return;
    }
    arrow = GetComponent<CanvasArrow>();
    input = core::Finder::TryFind<input::InputManager>();
    if (arrow) arrow->Hide();
    if (!input) return;
    core::EventExtensions::AddListener<input::PressStartedEvent>(input, this, &CanvasArrowTester::onPressStarted);
    core::EventExtensions::AddListener<input::PressEndedEvent>(input, this, &CanvasArrowTester::onPressEnded);
}

void CanvasArrowTester::OnFrame() {
    if (tracked) draw();
}

void CanvasArrowTester::onPressStarted(input::PressStartedEvent& event) {
    // One press at a time, from its start: a finger already down, or a second one, draws nothing.
    if (tracked) return;
    tracked = event.Press;
    draw();
}

void CanvasArrowTester::onPressEnded(input::PressEndedEvent& event) {
    // The end of some other press must not hide the arrow of the one being followed.
    if (event.Press != tracked) return;
    tracked = nullptr;
    if (arrow) arrow->Hide();
}

void CanvasArrowTester::draw() {
    // A press that is already up is not drawn again; hiding is left to its end event.
    if (!arrow || tracked->Up()) return;
    arrow->Show(tracked->Down().Position, tracked->Current().Position, Input::KeyHeld(KeyCode::LeftControl));
}

}  // namespace kvr::playmat
