/*
 * Plays sounds for pointer events on a toggle, picked by the state the toggle has at that moment.
 * The handlers go through play, which decides whether a sound applies. Entering also keeps the
 * handle that play returns, and leave, reached from both pointer exit and disabling, uses it to
 * stop a loop.
 */
#include "companion/widgets/toggle_pointer_sounds.h"

#include "core/scene/component_lookup.h"
#include "engine/audio/audio_controller.h"

namespace kvr::companion {

using namespace engine;

void TogglePointerKey::Describe(Type<TogglePointerKey>& type) {
    type.Field("Key", &TogglePointerKey::Key)
        .Field("playWhileOn", &TogglePointerKey::playWhileOn)
        .Field("playWhileOff", &TogglePointerKey::playWhileOff);
}

void TogglePointerSounds::Describe(Type<TogglePointerSounds>& type) {
    type.Base<Component>()
        .Field("withinSound", &TogglePointerSounds::withinSound)
        .Field("exitSound", &TogglePointerSounds::exitSound)
        .Field("downSound", &TogglePointerSounds::downSound)
        .Field("upSound", &TogglePointerSounds::upSound)
        .Field("clickSound", &TogglePointerSounds::clickSound);
}

void TogglePointerSounds::OnCreate() {
    toggle = core::SceneObjectUtil::GetComponentOrThrow<Toggle>(this);
}

void TogglePointerSounds::OnPointerEnter(PointerEventData& /*event*/) {
    isWithin = true;
    withinLoop = play(withinSound);
}

void TogglePointerSounds::OnPointerUp(PointerEventData& event) {
    // A release is silent once the pointer has left or the press no longer counts as a click.
    if (event.eligibleForClick && isWithin) play(upSound);
}

app::PlayingSound TogglePointerSounds::play(const TogglePointerKey& sound) const {
    const bool applies = !sound.Key.empty() && (toggle->IsOn() ? sound.playWhileOn : sound.playWhileOff);
    return applies && toggle->IsInteractable() ? app::AudioUtil::Play(sound.Key) : nullptr;
}

void TogglePointerSounds::leave() {
    isWithin = false;
    // The handle is emptied as it is taken, so a disable that follows an exit finds nothing to
    // stop. A sound that does not loop is left to play out.
    if (const app::PlayingSound sound = std::exchange(withinLoop, nullptr); sound && sound->Loops()) sound->Stop();
    // As a scene ends, the toggle and the controller may be gone before this is disabled.
    if (toggle && AudioController::Instance()) play(exitSound);
}

}  // namespace kvr::companion
