#pragma once

#include "companion/shell/platform_prompts.h"

namespace kvr::companion {

/// Asks whether to resume the saved game or to clear it.
class NectraResumeGamePrompt : public YieldingPrompt, public INectraSetupPrompt {
public:
    explicit NectraResumeGamePrompt(const ui::Flavors& extra = {})
        : YieldingPrompt({PlaydenPromptFlavors::Nectra, PlaydenPromptFlavors::ResumeGame}, extra) {}

    bool ResumingGame = false;
};

class NectraResumeGamePromptBehavior : public ui::PromptBehaviourOf<NectraResumeGamePrompt> {
public:
    static void Describe(engine::Type<NectraResumeGamePromptBehavior>& type);

    void Event_ResumeGame();
    void Event_ClearGame();
};

class NectraSettingsPrompt : public CompanionPrompt, public ui::IBlockWorldSpacePrompt {
public:
    explicit NectraSettingsPrompt(const ui::Flavors& extra = {})
        : CompanionPrompt({PlaydenPromptFlavors::Nectra, ui::PromptFlavors::Settings}, extra) {}
};

/// The platform's settings, and whether the next deck has the market-row card.
class NectraSettingsPromptBehavior : public SettingsPromptBehavior {
public:
    static void Describe(engine::Type<NectraSettingsPromptBehavior>& type);

    void Event_IncludeSovraneChurn(bool include);
    /// For a template to bind beside an explanation of its own.
    void Event_ExplainSovraneChurn() {}

    void OnStart() override;

private:
    engine::Ref<engine::Toggle> sovraneChurnToggle;
};

class NectraConfirmPromptBehavior : public ConfirmPromptBehavior {};
class NectraConfirmOrCancelPromptBehavior : public ConfirmOrCancelPromptBehavior {};

}  // namespace kvr::companion
