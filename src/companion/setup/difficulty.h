#pragma once

#include "companion/setup/setup_prompts.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/toggle.h"

namespace kvr::companion {

/// Shows the seated leaders, and stores the difficulty that is chosen.
class NectraDifficultyPromptBehavior : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraDifficultyPromptBehavior>& type);

    /// Bound to the change of every option.
    void SetDifficulty(bool switchedOn);
    void Event_PickRandom();
    void Event_Continue();
    void Event_GoBack() override;

    void OnStart() override;

private:
    using Objects = std::vector<engine::Ref<engine::SceneObject>>;

    engine::Routine applyOnceSettled();
    void applyChoice();

    std::vector<engine::Ref<engine::Sprite>> leaderSprites;
    std::vector<engine::Ref<engine::Image>> leaderSlotImages;
    /// By difficulty; they start off.
    std::vector<engine::Ref<engine::Toggle>> difficultyOptions;
    Objects difficultyDependents;
    Objects showOnNovice;
    Objects showOnNonNovice;
    Objects showOnLeader4;
};

/// Says how the chosen difficulty is set up on the table.
class NectraTessmarksPromptBehavior : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraTessmarksPromptBehavior>& type);

    void Event_Continue() { goTo<NectraFirstPlayerPrompt>(); }
    void Event_GoBack() override { goTo<NectraDifficultyPrompt>(); }

    void OnStart() override;

private:
    std::vector<engine::Ref<engine::SceneObject>> difficultyOptions;
    engine::Ref<engine::TextGraphic> instructions;
    std::vector<std::string> instructionKeys{"nectra.setup.tessmarks.novice", "nectra.setup.tessmarks.veteran",
                                             "nectra.setup.tessmarks.expert", "nectra.setup.tessmarks.expertPlus"};
};

}  // namespace kvr::companion
