/*
 * Declares the platform's general prompts together with the views that drive them. A prompt holds
 * the texts' keys and the outcome, while its view turns button events into Dismiss or Resolve. The
 * settings, the notice and the question block the 3D scene while they are current; the about page
 * does not, and gives way to the next prompt.
 */
#pragma once

#include "companion/shell/companion_prompt.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/toggle.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::companion {

class AboutPrompt : public YieldingPrompt {
public:
    explicit AboutPrompt(const ui::Flavors& extra = {})
        : YieldingPrompt({ui::PromptFlavors::Frontend, PlaydenPromptFlavors::About}, extra) {}
};

// The IBlockWorldSpacePrompt marker makes ScreenController::IsWorldSpaceInteractable answer false
// while this is the current prompt of a listed prompter.
class SettingsPrompt : public CompanionPrompt, public ui::IBlockWorldSpacePrompt {
public:
    explicit SettingsPrompt(const ui::Flavors& extra = {}) : CompanionPrompt({ui::PromptFlavors::Settings}, extra) {}
};

/// A notice with one button. Its texts are localization keys.
class ConfirmPrompt : public CompanionPrompt, public ui::IBlockWorldSpacePrompt {
public:
    ConfirmPrompt(std::string titleKey, std::string bodyKey, std::string confirmKey, const ui::Flavors& extra = {});

    // The keys are fixed at construction, so the view reads the same ones however late it starts.
    const std::string TitleKey;
    const std::string BodyKey;
    const std::string ConfirmKey;
};

/// A question; dismissing it answers no.
class ConfirmOrCancelPrompt : public CompanionPrompt,
                              public ui::IResolvablePrompt<bool>,
                              public ui::IBlockWorldSpacePrompt {
public:
    ConfirmOrCancelPrompt(std::string titleKey, std::string bodyKey, std::string confirmKey, std::string cancelKey,
                          const ui::Flavors& extra = {});

    bool Result() const override { return result; }
    /// Each answer replaces the one before: the last stands.
    void Resolve(bool answer) override;
    // Goes through Resolve so that a dismissal also sets the answer: Resolve(true) followed by
    // Dismiss() leaves Result() at false.
    void Dismiss() override { Resolve(false); }

    const std::string TitleKey;
    const std::string BodyKey;
    const std::string ConfirmKey;
    const std::string CancelKey;

private:
    // Also what Result gives while the question is still open, so false alone does not tell a no
    // from a missing answer.
    bool result = false;
};

class AboutPromptBehavior : public ui::DismissablePromptBehaviour {};

class SettingsPromptBehavior : public ui::DismissablePromptBehaviour {
public:
    static void Describe(engine::Type<SettingsPromptBehavior>& type);

    void Event_ToggleAudio(bool audible);

    void OnStart() override;

private:
    // Set from the preference at the start; changes by the user go the other way, through
    // Event_ToggleAudio.
    engine::Ref<engine::Toggle> audioToggle;
};

/// Each of its labels may be absent.
class ConfirmPromptBehavior : public ui::PromptBehaviourOf<ConfirmPrompt> {
public:
    static void Describe(engine::Type<ConfirmPromptBehavior>& type);

    // The one button only closes the notice; no answer is kept.
    void Event_Confirm() { Prompt().Dismiss(); }

    void OnStart() override;

private:
    engine::Ref<engine::TextGraphic> title;
    engine::Ref<engine::TextGraphic> body;
    engine::Ref<engine::TextGraphic> confirm;
};

// Its labels may be absent too. Both buttons end in Resolve, and differ only in the answer that
// they store.
class ConfirmOrCancelPromptBehavior : public ui::PromptBehaviourOf<ConfirmOrCancelPrompt> {
public:
    static void Describe(engine::Type<ConfirmOrCancelPromptBehavior>& type);

    void Event_Confirm() { Prompt().Resolve(true); }
    void Event_Cancel() { Prompt().Resolve(false); }

    void OnStart() override;

private:
    engine::Ref<engine::TextGraphic> title;
    engine::Ref<engine::TextGraphic> body;
    engine::Ref<engine::TextGraphic> confirm;
    engine::Ref<engine::TextGraphic> cancel;
};

}  // namespace kvr::companion
