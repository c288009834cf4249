/*
 * Builds the platform's notice and question prompts, and the views that fill in their texts and
 * the settings switch. A confirm view takes localization keys from its prompt when it starts, and
 * its buttons resolve that prompt. The settings view works on the stored audio preference instead,
 * which ScreenController polls each frame.
 */
#include "companion/shell/platform_prompts.h"

#include "companion/startup/playden_prefs.h"
#include "core/localization/l.h"

namespace kvr::companion {

using namespace engine;

namespace {

// A label that is not bound is skipped, so a template may leave out texts.
void localize(const Ref<TextGraphic>& label, const std::string& key) {
    if (label) label->text = core::L::LT(key);
}

}  // namespace

// The keys are stored untranslated; they become text only when the view starts.
ConfirmPrompt::ConfirmPrompt(std::string titleKey, std::string bodyKey, std::string confirmKey,
                             const ui::Flavors& extra)
    : CompanionPrompt({ui::PromptFlavors::Confirm}, extra),
      TitleKey(std::move(titleKey)),
      BodyKey(std::move(bodyKey)),
      ConfirmKey(std::move(confirmKey)) {}

ConfirmOrCancelPrompt::ConfirmOrCancelPrompt(std::string titleKey, std::string bodyKey, std::string confirmKey,
                                             std::string cancelKey, const ui::Flavors& extra)
    : CompanionPrompt({ui::PromptFlavors::ConfirmOrCancel}, extra),
      TitleKey(std::move(titleKey)),
      BodyKey(std::move(bodyKey)),
      ConfirmKey(std::move(confirmKey)),
      CancelKey(std::move(cancelKey)) {}

void ConfirmOrCancelPrompt::Resolve(bool answer) {
    // The answer is stored before the prompt resolves, so that whoever reacts to the resolution
    // already reads the new Result.
    result = answer;
    SetResolved(true);
}

void SettingsPromptBehavior::Describe(Type<SettingsPromptBehavior>& type) {
    type.Base<DismissablePromptBehaviour>()
        .Field("audioToggle", &SettingsPromptBehavior::audioToggle)
        .Operation("Event_ToggleAudio", &SettingsPromptBehavior::Event_ToggleAudio);
}

void SettingsPromptBehavior::Event_ToggleAudio(bool audible) {
    // Only the preference changes here. The volume follows when ScreenController::OnFrame notices
    // the difference.
    PlaydenPrefs::Get().Audio.Set(audible);
}

void SettingsPromptBehavior::OnStart() {
    // Shows the stored preference. The toggle must be bound, as it has no null check like the one
    // for labels.
    audioToggle->SetIsOn(PlaydenPrefs::Get().Audio.Get());
}

void ConfirmPromptBehavior::Describe(Type<ConfirmPromptBehavior>& type) {
    type.Base<PromptBehaviour>()
        .Field("title", &ConfirmPromptBehavior::title)
        .Field("body", &ConfirmPromptBehavior::body)
        .Field("confirm", &ConfirmPromptBehavior::confirm)
        .Operation("Event_Confirm", &ConfirmPromptBehavior::Event_Confirm);
}

void ConfirmPromptBehavior::OnStart() {
    localize(title, Prompt().TitleKey);
    localize(body, Prompt().BodyKey);
    localize(confirm, Prompt().ConfirmKey);
}

void ConfirmOrCancelPromptBehavior::Describe(Type<ConfirmOrCancelPromptBehavior>& type) {
    using B = ConfirmOrCancelPromptBehavior;
    type.Base<PromptBehaviour>()
        .Field("title", &B::title)
        .Field("body", &B::body)
        .Field("confirm", &B::confirm)
        .Field("cancel", &B::cancel)
        .Operation("Event_Confirm", &B::Event_Confirm)
        .Operation("Event_Cancel", &B::Event_Cancel);
}

// The texts are looked up once, at the start; nothing here refreshes them while the prompt stays
// open.
void ConfirmOrCancelPromptBehavior::OnStart() {
    localize(title, Prompt().TitleKey);
    localize(body, Prompt().BodyKey);
    localize(confirm, Prompt().ConfirmKey);
    localize(cancel, Prompt().CancelKey);
}

}  // namespace kvr::companion
