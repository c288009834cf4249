#pragma once

#include "companion/setup/playmat_hud_prompt.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/selectable.h"
#include "engine/controls/toggle.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::companion {

class NectraDataController;
class NectraScreenController;
class OrdaneDeck;

class NectraPlaymatHUDBehavior : public ui::PromptBehaviourOf<NectraPlaymatHUD> {
public:
    static void Describe(engine::Type<NectraPlaymatHUDBehavior>& type);

    void Event_Draw();
    void Event_Undo();
    /// While a card moves, it puts the toggle back.
    void Event_ToggleVerbose();
    void Event_Settings();
    /// Keeps the game.
    void Event_ReturnToLanding();
    /// Asks first, and ends the game.
    void Event_LeaveGame();

    void OnStart() override;
    void OnFrame() override;

protected:
    void initialize() override;

private:
    engine::Ref<engine::Toggle> verboseToggle;
    /// Shown unusable while there is nothing to take back.
    engine::Ref<engine::Selectable> undoButton;
    engine::Ref<engine::TextGraphic> drawButtonText;
    std::string drawKey = "nectra.deck.draw";
    std::string reshuffleAndDrawKey = "nectra.deck.reshuffleAndDraw";

    engine::Ref<NectraDataController> dataController;
    engine::Ref<NectraScreenController> screenController;
    engine::Ref<OrdaneDeck> deck;
};

}  // namespace kvr::companion
