/*
 * Keeps icons, labels, events and animator flags in step with the kind of input module in use, and
 * selects a control once its object is enabled. InputModuleTypeNotifier polls the event system
 * each frame and, on a change, caches the new name and adds itself to the update manager. The
 * observers then run dirtyUpdate and read the name back from the notifier.
 * AnimSetOnInputModuleType takes another path, with a model that comes straight from the event
 * system. SetSelectedOnEnable depends on neither and runs its own routine.
 */
#include "playmat/cues/input_type_cues.h"

#include <map>

#include "content/localization/label_localizers.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "input/base/event_system_extensions.h"
#include "ui/text/device_texts.h"

namespace kvr::playmat {

using namespace engine;

namespace {

/// The bindings of each input id, read once from the detector and shared by every cue.
struct CueBindings {
    std::map<std::string, ui::StringBindings, std::less<>> byInputId;
};

// Reads the detector only when the id is new: a second cue for "Cancel" gets the entry made for
// the first, whichever detector it passes. The returned reference stays valid while other ids are
// added, because std::map never moves its nodes.
const ui::StringBindings& bindingsFor(const std::string& inputId, const input::InputDetector& detector) {
    auto& map = Global<CueBindings>::Get().byInputId;
    auto found = map.find(inputId);
    if (found == map.end()) found = map.emplace(inputId, ui::StringBindings(inputId, detector)).first;
    return found->second;
}

}  // namespace

void InputModuleTypeNotifier::Describe(Type<InputModuleTypeNotifier>& type) {
    type.Base<Component>();
}

void InputModuleTypeNotifier::OnStart() {
    core::Finder::FindOrThrow(updateManager);
}

void InputModuleTypeNotifier::OnFrame() {
    std::string type = input::GetCurrentModuleType(EventSystem::Current());
    // The cache starts empty, so the first non-empty name counts as a change.
    if (type == cachedInputModuleType) return;
    // Stored before the announcement, so that observers asking for CurrentType get the new name.
    cachedInputModuleType = std::move(type);
    if (updateManager) updateManager->Add(*this);
}

Ref<Sprite> FindInputSprite(const std::vector<std::string>& bindings, const std::string& prefix) {
    const std::string folder =
        core::KVRApplication::platform() == RuntimePlatform::Switch ? "InputDeviceIcons/switch/" : "InputDeviceIcons/";
    // With bindings "a" and "b" and the prefix "mouseIcon_", this tries
    // "InputDeviceIcons/mouseIcon_a" and then "InputDeviceIcons/mouseIcon_b". No match, or no
    // bindings at all, ends in null, which show() turns into a hidden image.
    for (const std::string& binding : bindings) {
        if (Ref<Sprite> sprite = Resources::Load<Sprite>(folder + prefix + binding)) return sprite;
    }
    return nullptr;
}

void InputImageCue::Describe(Type<InputImageCue>& type) {
    type.Base<boardview::NotifiedObserver>()
        .Field("inputId", &InputImageCue::inputId)
        .Field("gamepad", &InputImageCue::gamepad)
        .Field("keyboard", &InputImageCue::keyboard)
        .Field("mouse", &InputImageCue::mouse)
        .Field("Logging", &InputImageCue::Logging)
        .Field("standardEventSystem", &InputImageCue::standardEventSystem)
        .Field("previewPlatform", &InputImageCue::previewPlatform);
}

void InputImageCue::start() {
    icon = GetComponent<Image>();
    standardEventSystem = input::OnEventSystem<input::InputDetector>();
    if (standardEventSystem) {
        const ui::StringBindings& bindings = bindingsFor(inputId, *standardEventSystem);
        if (gamepad) gamepadSprite = FindInputSprite(bindings.DeviceBindingStrings, "gamepadIcon_");
        if (keyboard) keyboardSprite = FindInputSprite(bindings.KeyBindingStrings, "keyboardIcon_");
        if (mouse) mouseSprite = FindInputSprite(bindings.MouseBindingStrings, "mouseIcon_");
    }
}

void InputImageCue::dirtyUpdate() {
    if (!notifier) {
        show(nullptr);
        return;
    }
    const std::string& type = notifier->CurrentType();
    // A module name that is neither of these two leaves the image as it was.
    if (type == "Gamepad") {
        show(gamepadSprite);
    } else if (type == "MouseOrTouch") {
        show(nullptr);
    }
}

void InputImageCue::show(const Ref<Sprite>& sprite) {
    if (!icon) return;
    if (!sprite) {
        icon->SetEnabled(false);
        return;
    }
    icon->sprite = sprite;
    // The native size is that of the sprite, so this has to follow the assignment.
    icon->SetNativeSize();
    icon->SetEnabled(true);
}

void NotifiedEventsForInputModuleActivation::Describe(Type<NotifiedEventsForInputModuleActivation>& type) {
    type.Base<boardview::NotifiedObserver>()
        .Field("inputType", &NotifiedEventsForInputModuleActivation::inputType)
        .Field("onModuleActiveStateChange", &NotifiedEventsForInputModuleActivation::onModuleActiveStateChange);
}

void NotifiedEventsForInputModuleActivation::dirtyUpdate() {
    const bool active = notifier && notifier->CurrentType() == inputType;
    // An empty optional differs from both true and false, so the first update raises the event
    // even for false. After that, false then false is silent and false then true raises true. The
    // exchange stores the value before the handlers run.
    if (std::exchange(cachedActiveValue, active) != active) onModuleActiveStateChange.Raise(active);
}

void NotifiedInputTypeLocSwapper::Describe(Type<NotifiedInputTypeLocSwapper>& type) {
    type.Base<boardview::NotifiedObserver>()
        .Field("mouseOrTouchLoc", &NotifiedInputTypeLocSwapper::mouseOrTouchLoc)
        .Field("gamepadLoc", &NotifiedInputTypeLocSwapper::gamepadLoc);
}

void NotifiedInputTypeLocSwapper::start() {
    localizer = GetComponent<content::RichTextLocalizer>();
}

void NotifiedInputTypeLocSwapper::dirtyUpdate() {
    if (!localizer) return;
    // The pointer text is the fallback: it is used without a notifier and for every module that is
    // not a gamepad.
    localizer->SetLocKey(notifier && notifier->IsGamepad() ? gamepadLoc : mouseOrTouchLoc);
}

void AnimSetOnInputModuleType::Describe(Type<AnimSetOnInputModuleType>& type) {
    type.Base<Component>()
        .Field("inputModuleType", &AnimSetOnInputModuleType::inputModuleType)
        .Field("targetAnimParam", &AnimSetOnInputModuleType::targetAnimParam)
        .Field("animator", &AnimSetOnInputModuleType::animator);
}

void AnimSetOnInputModuleType::OnStart() {
    VersionedView::OnStart();
    if (!animator) animator = GetComponent<Animator>();
    if (!animator) {
        // Removes this component, not its object, since there is no animator to drive.
        Destroy(this);
        return;
    }
    SetModel(input::OnEventSystemOrThrow<input::CurrentInputModuleType>());
}

// Unlike OnStart, accepts a missing model. The bool is written at once, because the module may
// have changed while the component was disabled.
void AnimSetOnInputModuleType::OnEnable() {
    VersionedView::OnEnable();
    if (!animator) animator = GetComponent<Animator>();
    SetModel(input::OnEventSystem<input::CurrentInputModuleType>());
    if (Model()) dirtyUpdate();
}

void AnimSetOnInputModuleType::dirtyUpdate() {
    if (animator && Model()) animator->SetBool(targetAnimParam, Model()->CurrentType() == inputModuleType);
}

void SetSelectedOnEnable::Describe(Type<SetSelectedOnEnable>& type) {
    type.Base<Component>().Field("selectable", &SetSelectedOnEnable::selectable);
}

void SetSelectedOnEnable::OnEnable() {
    selectable = GetComponent<Selectable>();
    if (selectable) StartRoutine(selectWhenInteractable());
}

Routine SetSelectedOnEnable::selectWhenInteractable() {
    co_yield NextFrame;
    // Checks the control again each frame; one that has gone ends the wait with nothing selected.
    while (!selectable || !selectable->IsInteractable()) {
        if (!selectable) co_return;
        co_yield NextFrame;
    }
    if (const Ref<EventSystem> eventSystem = EventSystem::Current()) eventSystem->SetSelected(sceneObject());
}

void BreskSkipper::Describe(Type<BreskSkipper>& type) {
    type.Base<Component>().Field("SkipBresks", &BreskSkipper::SkipBresks);
}

}  // namespace kvr::playmat
