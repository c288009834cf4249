/*
 * Gives the set-up steps their flavours, a yielding rule for the leader step, and the moves that
 * their views share. A view shows the next step through ShowPrompt without a scope, and the player
 * count travels from step to step until beginGame uses it for the deck and the playmat.
 */
#include "companion/setup/setup_prompts.h"

#include "companion/deck/ordane_deck.h"
#include "companion/game/game_screens.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/setup/landing.h"
#include "companion/setup/playmat_hud_prompt.h"
#include "companion/shell/screen_controller.h"
#include "core/services/finder.h"

namespace kvr::companion {

namespace Finder = core::Finder;

NectraSetupPrompt::NectraSetupPrompt(int humanPlayers, const ui::Flavors& own, const ui::Flavors& extra)
    : YieldingPrompt({PlaydenPromptFlavors::PlayerCountFlavor(humanPlayers), PlaydenPromptFlavors::Nectra,
                      ui::PromptFlavors::Frontend},
                     own),
      HumanPlayers(humanPlayers) {
    // The caller's flavours go in last, after the shared ones and the step's own. For two players
    // the list begins with "2Player".
    AddFlavors(extra);
}

bool NectraChooseLeaderPrompt::YieldsTo(const ui::IPrompt& other) const {
    // The playmat controls do not carry the INectraSetupPrompt marker, so they need a test beside
    // the one for marked prompts.
    return dynamic_cast<const NectraPlaymatHUD*>(&other) || dynamic_cast<const INectraSetupPrompt*>(&other);
}

void NectraSetupBehaviour::Describe(engine::Type<NectraSetupBehaviour>& type) {
    type.Base<PromptBehaviour>().Operation("Event_GoBack", &NectraSetupBehaviour::Event_GoBack);
}

NectraDataController& NectraSetupBehaviour::data() {
    return *Finder::FindOrThrow<NectraDataController>();
}

void NectraSetupBehaviour::goToLanding() const {
    replaceWith(std::make_shared<NectraLanding>(false));
}

void NectraSetupBehaviour::beginGame() const {
    Prompt().Dismiss();
    // The player count is still read from the prompt after its dismissal.
    Finder::FindOrThrow<OrdaneDeck>()->BuildDeck(Prompt().HumanPlayers);
    Finder::FindOrThrow<GameScreens>()->GotoPlaymat(Prompt().HumanPlayers);
}

void NectraSetupBehaviour::replaceWith(ui::PromptPtr next) const {
    ShowPrompt(std::move(next));
}

}  // namespace kvr::companion
