/*
 * Answers pointer, selection, submit and cancel events with sounds, most of them only while the
 * control is interactable. Entering and selecting share `isWithin` and `withinLoop`, and leaving
 * or disabling resets both. `OnCreate` must run before the handlers, because it finds the control
 * that they ask.
 */
#include "app/audio/ui_pointer_sounds.h"

#include "core/scene/component_lookup.h"
#include "engine/audio/audio_controller.h"

namespace kvr::app {

using namespace engine;

void UIPointerSounds::Describe(Type<UIPointerSounds>& type) {
    type.Base<Component>()
        .Field("withinSound", &UIPointerSounds::withinSound)
        .Field("exitSound", &UIPointerSounds::exitSound)
        .Field("downSound", &UIPointerSounds::downSound)
        .Field("upSound", &UIPointerSounds::upSound)
        .Field("selectSound", &UIPointerSounds::selectSound)
        .Field("submitSound", &UIPointerSounds::submitSound)
        .Field("cancelSound", &UIPointerSounds::cancelSound)
        .Field("leftClickOnly", &UIPointerSounds::leftClickOnly);
}

void UIPointerSounds::OnCreate() {
    selectable = core::SceneObjectUtil::GetComponentOrThrow<Selectable>(this);
    // Filled in once, here, so a later change to `withinSound` or `downSound` does not carry over.
    if (selectSound.empty()) selectSound = withinSound.empty() ? "mouseOver" : withinSound;
    if (submitSound.empty()) submitSound = downSound.empty() ? "button1" : downSound;
}

void UIPointerSounds::OnPointerEnter(PointerEventData& /*event*/) {
    // Set even while the control is not interactable, so that a release still counts as inside if
    // the control becomes interactable meanwhile.
    isWithin = true;
    if (selectable->IsInteractable()) withinLoop = TambleAudioUtil::Play(withinSound);
}

void UIPointerSounds::OnPointerDown(PointerEventData& event) {
    if (heeds(event)) playIfInteractable(downSound);
}

void UIPointerSounds::OnPointerUp(PointerEventData& event) {
    // Pressing, sliding off and releasing outside plays no sound, since leaving has cleared
    // `isWithin`.
    if (heeds(event) && event.eligibleForClick && isWithin) playIfInteractable(upSound);
}

void UIPointerSounds::OnSelect(BaseEventData& /*event*/) {
    // A control under the pointer has had its sound already. Going on would play a second one and
    // lose the handle of the first.
    if (isWithin || !selectable->IsInteractable()) return;
    withinLoop = TambleAudioUtil::Play(selectSound);
    isWithin = true;
}

void UIPointerSounds::playIfInteractable(const std::string& sound) const {
    if (selectable->IsInteractable()) TambleAudioUtil::Play(sound);
}

bool UIPointerSounds::heeds(const PointerEventData& event) const {
    return !leftClickOnly || event.button == PointerButton::Left;
}

void UIPointerSounds::stopWithin() {
    isWithin = false;
    // Only a looping sound has to be cut off. A single one plays to its end, and its handle is
    // just dropped.
    if (const PlayingSound sound = std::exchange(withinLoop, nullptr); sound && sound->Loops()) sound->Stop();
    // As the app ends, the controller may be gone before this is disabled.
    if (AudioController::Instance()) TambleAudioUtil::Play(exitSound);
}

}  // namespace kvr::app
