#pragma once

#include "companion/shell/companion_prompt.h"
#include "engine/controls/button.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::companion {

/// The companion's front page.
class NectraLanding : public YieldingPrompt, public INectraSetupPrompt {
public:
    explicit NectraLanding(bool promptResumeGame, const ui::Flavors& extra = {})
        : YieldingPrompt({PlaydenPromptFlavors::Nectra, ui::PromptFlavors::Frontend}, extra),
          PromptResumeGame(promptResumeGame) {}

    const bool PromptResumeGame;
};

/// Starts or resumes a game. Each time it opens, it also asks the platform whether to show the button to its web app,
/// and shows the platform's offer when the broadcast bundle has one.
class NectraLandingBehavior : public ui::PromptBehaviourOf<NectraLanding> {
public:
    static void Describe(engine::Type<NectraLandingBehavior>& type);

    void Event_StartGame(int humanPlayers);
    void Event_ResumeGame();
    void Event_Settings();
    void Event_About();
    void Event_BackToPlayDen();
    /// Only while the web app's button could be pressed.
    void Event_AttemptReturnToPLON();
    void Event_ReturnToPLON();
    void Event_LandingOpen();

    void OnStart() override;

private:
    engine::Routine CheckPLONButtonEnabled();
    engine::Routine readDecksOnceShown();
    void applyStatus(const std::string& body);
    engine::Routine showUpsell();

    engine::Ref<engine::Button> PLONButton;
    std::string plonUpsellTemplateName = "NectraPlaydenUpsellPanel";
    engine::Ref<engine::SceneObject> resumeGame;
};

}  // namespace kvr::companion
