#pragma once

#include <string>
#include <vector>

#include "boardview/views/zindle_view.h"
#include "commands/base/command.h"
#include "engine/base/event.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "menus/progress/level_up_bar.h"
#include "menus/progress/offline_challenges.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::playmat {
class EndOfGameViewModel;
}

namespace kvr::menus {

/// One slot of the challenge dialog: the challenge's name, icon and progress, counted up a step at a time.
class ChallengeRenderer final : public boardview::ZindleView {
public:
    static void Describe(engine::Type<ChallengeRenderer>& type);

    void Render(ChallengeDefinitionPtr definition);
    /// From the progress last shown to the progress made, at most the required amount.
    engine::Routine CountUp();
    engine::Routine TransitionIn(ChallengeDefinitionPtr definition);
    engine::Routine TransitionOut();
    virtual void Completed() {}

    const ChallengeDefinitionPtr& Challenge() const { return challengeDefinition; }

    std::string OutroTrigger = "Outro";
    std::string IntroTrigger = "Intro";
    std::string ChallengeProgressProperty = "challengeProgress";
    engine::Ref<engine::TextGraphic> nameRenderer;
    engine::Ref<engine::TextGraphic> progressRenderer;
    engine::Ref<engine::Image> iconRenderer;
    /// Real seconds per counted step.
    float CountUpTick = 1;

private:
    void showProgress(std::int32_t counted);

    ChallengeDefinitionPtr challengeDefinition;
};

/// The player's active challenges with the level bar. While it counts up, neither `Close` nor `GoBack` leaves it.
class GameChallengeDialogRenderer final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<GameChallengeDialogRenderer>& type);

    engine::Routine Show() override;
    /// Counts up each listed challenge in the slot that shows it, and stores its check, with a level reached, before
    /// the bar moves.
    engine::Routine CountUpChallenges(std::vector<ChallengeDefinitionPtr> activeChallenges);
    /// Takes out each challenge whose completion was shown, and brings a new one into its slot.
    engine::Routine ShowNewChallenges(std::vector<ChallengeDefinitionPtr> previousChallengeList,
                                      std::vector<ChallengeDefinitionPtr> currentChallengeList);
    void DoneButtonActive(bool active);
    void Close();
    void GoBack() override;
    std::shared_ptr<playmat::EndOfGameViewModel> EndOfGame();
    /// None when no slot shows the challenge.
    engine::Ref<ChallengeRenderer> SlotOf(const ChallengeDefinitionPtr& challenge) const;

    engine::Ref<engine::SceneObject> congratulations;
    engine::Ref<LevelUpBarRenderer> levelUpBar;
    std::vector<engine::Ref<ChallengeRenderer>> ChallengeRenderers;
    engine::Ref<engine::SceneObject> doneButtons;
    bool Closable = true;
    engine::Event<> dialogClosed;

protected:
    void addDataToModel() override;

private:
    engine::Routine closing();
};

/// Shows the dialog, counts up the progress that the player has not seen, swaps completed challenges for new ones,
/// and ends when the dialog is left. Afterwards the progress is saved and synchronised.
class ShowAndUpdateChallengeDialog final : public commands::Command {
public:
    explicit ShowAndUpdateChallengeDialog(bool endOfGame) : EndOfGame(endOfGame) {}

    const bool EndOfGame;

private:
    engine::Routine execute() override;
    void DialogClosed() { dialogClosed = true; }

    bool dialogClosed = false;
};

/// Shows its target once a challenge is completed, until `Clear`.
class ChallengeCompletedSubscriber final : public engine::Component {
public:
    static void Describe(engine::Type<ChallengeCompletedSubscriber>& type);

    void OnStart() override;
    void ChallengeCompleted();
    void Clear();

    engine::Ref<engine::SceneObject> target;

private:
    engine::Ref<OfflineChallenges> challenges;
};

/// Whether any of the challenges has progress that the player has not been shown.
bool HasProgressToCountUp(const std::vector<ChallengeDefinitionPtr>& challenges);

}  // namespace kvr::menus
