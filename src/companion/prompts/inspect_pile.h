#pragma once

#include <functional>

#include "companion/deck/ordane_card.h"
#include "companion/shell/companion_prompt.h"
#include "engine/controls/button.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::companion {

/// A pile itself, read whenever it is asked for, rather than a copy of it.
using PileSource = std::function<Pile()>;

/// Shows the cards of a pile as they are when its view opens.
class NectraInspectPilePrompt : public YieldingPrompt, public INectraSetupPrompt {
public:
    NectraInspectPilePrompt(PileSource pile, bool knownOrder, bool canReshuffle, const ui::Flavors& extra = {});

    const PileSource ReferencedPile;
    /// Otherwise the cards are shown by name, which gives nothing away.
    const bool KnownOrder;
    bool CanReshuffle;
};

class NectraInspectPilePromptBehavior : public ui::PromptBehaviourOf<NectraInspectPilePrompt> {
public:
    static void Describe(engine::Type<NectraInspectPilePromptBehavior>& type);

    void Event_Reshuffle();
    void Event_GoBack() { Prompt().Dismiss(); }

    void OnStart() override;

    /// One for each card of the largest deck.
    std::vector<engine::Ref<engine::Transform>> cardSlots;

private:
    engine::Ref<engine::Button> reshuffleButton;
};

}  // namespace kvr::companion
