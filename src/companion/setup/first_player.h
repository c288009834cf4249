#pragma once

#include "companion/setup/setup_prompts.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::companion {

/// In a solo game it says who starts; otherwise it asks whether to draw the first player.
class NectraFirstPlayerPromptBehavior : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraFirstPlayerPromptBehavior>& type);

    void Event_BeginGame() { beginGame(); }
    void Event_YesRandom() { goTo<NectraChooseLeaderPrompt>(); }
    void Event_NoRandom() { goTo<NectraOrdaneSetupPrompt>(true); }
    void Event_GoBack() override { isSolo() ? goTo<NectraTessmarksPrompt>() : goToLanding(); }

    void OnStart() override;

private:
    engine::Ref<engine::SceneObject> expertOnlyInstructions;
};

/// Draws the first player among the seated leaders, and shows that face between others.
class NectraRandomFirstPlayerPromptBehavior : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraRandomFirstPlayerPromptBehavior>& type);

    void Event_Continue() { goTo<NectraOrdaneSetupPrompt>(false); }
    void Event_GoBack() override { goTo<NectraChooseLeaderPrompt>(); }

    void OnStart() override;

private:
    void showDecoys();

    engine::Ref<engine::TextGraphic> chosenLeaderName;
    std::vector<engine::Ref<engine::Sprite>> leaderSprites;
    engine::Ref<engine::Image> selectedImage;
    std::vector<engine::Ref<engine::Image>> slotImages;
};

/// Says how to set the Ordane up on the table.
class NectraOrdaneSetupPromptBehavior : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraOrdaneSetupPromptBehavior>& type);

    void Event_BeginGame() { beginGame(); }
    void Event_GoBack() override;
};

}  // namespace kvr::companion
