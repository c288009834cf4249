#include "companion/deck/sovrane_churn.h"

#include "companion/deck/deck_rules.h"
#include "core/localization/l.h"

namespace kvr::companion {

using namespace engine;
namespace L = core::L;

void SovraneChurn::Describe(Type<SovraneChurn>& type) {
    type.Base<Component>()
        .Field("decorationContainer", &SovraneChurn::decorationContainer)
        .Field("deckAnimator", &SovraneChurn::deckAnimator)
        .Field("rowAnimators", &SovraneChurn::rowAnimators)
        .Field("instructionText", &SovraneChurn::instructionText)
        .Field("instructionKey", &SovraneChurn::instructionKey)
        .Field("prePlayDelay", &SovraneChurn::prePlayDelay)
        .Field("rowIndexKeys", &SovraneChurn::rowIndexKeys)
        .Field("replaceAnimParam", &SovraneChurn::replaceAnimParam)
        .Field("firstRandom", &SovraneChurn::firstRandom)
        .Field("secondRandom", &SovraneChurn::secondRandom)
        .Operation("Event_GeneratePicks", &SovraneChurn::Event_GeneratePicks);
}

void SovraneChurn::Event_GeneratePicks() {
    EngineDeckRandom random;
    std::tie(firstRandom, secondRandom) = MarketRowPicks(static_cast<int>(rowAnimators.size()), random);
}

void SovraneChurn::HideDecoration() {
    decorationContainer->SetActive(false);
}

void SovraneChurn::OnEnable() {
    decorationContainer->SetActive(true);
    if (instructionText) {
        // Each position is said in the player's words: its key as it stands would show them the key.
        instructionText->text =
            L::LT(instructionKey, L::LT(rowIndexKeys.at(firstRandom)), L::LT(rowIndexKeys.at(secondRandom)));
    }
    lowerRows();
    StartRoutine(showPicks());
}

// A card without its deck animator is faulty content: using the link unchecked reports it, where a check would hide it.
void SovraneChurn::OnDisable() {
    deckAnimator->SetBool(replaceAnimParam, true);
    lowerRows();
}

Routine SovraneChurn::showPicks() {
    co_yield WaitForSeconds{prePlayDelay};
    deckAnimator->SetBool(replaceAnimParam, true);
    for (const int pick : {firstRandom, secondRandom}) rowAnimators.at(pick)->SetBool(replaceAnimParam, true);
}

void SovraneChurn::lowerRows() {
    for (const Ref<Animator>& row : rowAnimators) row->SetBool(replaceAnimParam, false);
}

}  // namespace kvr::companion
