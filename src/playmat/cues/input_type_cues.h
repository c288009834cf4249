#pragma once

#include <optional>
#include <string>

#include "boardview/views/observers.h"
#include "data/updates/update_manager.h"
#include "data/views/versioned_view.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/image.h"
#include "engine/controls/selectable.h"
#include "input/detection/input_detector.h"
#include "input/module/module_type.h"

namespace kvr::content {
class RichTextLocalizer;
}

namespace kvr::playmat {

/// Announces through the update manager each change of the kind of the current input module: "Gamepad",
/// "MouseOrTouch" or another module's name.
class InputModuleTypeNotifier : public engine::Component {
public:
    static void Describe(engine::Type<InputModuleTypeNotifier>& type);

    const std::string& CurrentType() const { return cachedInputModuleType; }
    bool IsGamepad() const { return cachedInputModuleType == "Gamepad"; }

    void OnStart() override;
    void OnFrame() override;

private:
    engine::Ref<data::UpdateManager> updateManager;
    std::string cachedInputModuleType;
};

/// Updated in the update manager's pass whenever the scene's `InputModuleTypeNotifier` announces a change, and once
/// when it starts; both the notifier and the update manager must be there by then.
using InputModuleTypeObserver = boardview::NotifiedObserverOf<InputModuleTypeNotifier>;

/// Shows the button icon of an input action while a gamepad is in use.
class InputImageCue : public InputModuleTypeObserver {
public:
    static void Describe(engine::Type<InputImageCue>& type);

    std::string inputId = "Cancel";
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Sprite> gamepadSprite;
    engine::Ref<engine::Sprite> keyboardSprite;
    engine::Ref<engine::Sprite> mouseSprite;
    bool gamepad = true;
    bool keyboard = false;
    bool mouse = false;
    bool Logging = false;
    engine::Ref<input::InputDetector> standardEventSystem;
    /// Shown in the scene editor only.
    std::string previewPlatform;

protected:
    void start() override;
    void dirtyUpdate() override;

private:
    void show(const engine::Ref<engine::Sprite>& sprite);
};

/// The first packaged sprite "InputDeviceIcons/<sub-folder>/<prefix><binding>" that exists, in binding order; the
/// sub-folder is "switch" on that console and absent elsewhere.
engine::Ref<engine::Sprite> FindInputSprite(const std::vector<std::string>& bindings, const std::string& prefix);

/// Raises its event when the input module of its kind becomes current or stops being so, and once with the first
/// value.
class NotifiedEventsForInputModuleActivation : public InputModuleTypeObserver {
public:
    static void Describe(engine::Type<NotifiedEventsForInputModuleActivation>& type);

    std::string inputType = "Gamepad";
    engine::Event<bool> onModuleActiveStateChange;

protected:
    void start() override {}
    void dirtyUpdate() override;

private:
    std::optional<bool> cachedActiveValue;
};

/// Gives the label of its object the gamepad text or the pointer text, as the input in use asks.
class NotifiedInputTypeLocSwapper : public InputModuleTypeObserver {
public:
    static void Describe(engine::Type<NotifiedInputTypeLocSwapper>& type);

    std::string mouseOrTouchLoc;
    std::string gamepadLoc;

protected:
    void start() override;
    void dirtyUpdate() override;

private:
    engine::Ref<content::RichTextLocalizer> localizer;
};

/// Sets an animator bool while the current input module is of one kind.
class AnimSetOnInputModuleType : public data::VersionedView<input::CurrentInputModuleType> {
public:
    static void Describe(engine::Type<AnimSetOnInputModuleType>& type);

    void OnStart() override;
    void OnEnable() override;

    std::string inputModuleType = "Gamepad";
    std::string targetAnimParam = "Controller";
    engine::Ref<engine::Animator> animator;

private:
    void modelChanged() override { dirtyUpdate(); }
    void dirtyUpdate() override;
};

/// Selects its control in the first frame, after the one it is enabled in, in which the control is interactable.
class SetSelectedOnEnable : public engine::Component {
public:
    static void Describe(engine::Type<SetSelectedOnEnable>& type);

    void OnEnable() override;

    engine::Ref<engine::Selectable> selectable;

private:
    engine::Routine selectWhenInteractable();
};

/// Marks a scene whose render-root animations the render modules skip while `SkipBresks` is set.
class BreskSkipper : public engine::Component {
public:
    static void Describe(engine::Type<BreskSkipper>& type);

    bool SkipBresks = false;
};

}  // namespace kvr::playmat
