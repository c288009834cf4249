#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::companion {

/// Makes a card the market-row card, which names two positions of the market row to replace.
class SovraneChurn : public engine::Component {
public:
    static void Describe(engine::Type<SovraneChurn>& type);

    /// Picks two different positions, the lower one first.
    void Event_GeneratePicks();
    void HideDecoration();

    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::SceneObject> decorationContainer;
    /// The market's deck, which is called on to deal once the card's delay has passed; every market-row card has one.
    engine::Ref<engine::Animator> deckAnimator;
    /// One for each position of the row; two at least, and no more than there are `rowIndexKeys`.
    std::vector<engine::Ref<engine::Animator>> rowAnimators;
    engine::Ref<engine::TextGraphic> instructionText;
    std::string instructionKey = "nectra.card.sovraneChurn.body";
    float prePlayDelay = 1;
    std::vector<std::string> rowIndexKeys{"nectra.card.sovraneChurn.first", "nectra.card.sovraneChurn.second",
                                          "nectra.card.sovraneChurn.third", "nectra.card.sovraneChurn.fourth",
                                          "nectra.card.sovraneChurn.fifth"};
    std::string replaceAnimParam = "ReplaceCard";
    /// The picks are not saved, so a resumed card shows these values of its template.
    int firstRandom = 0;
    int secondRandom = 1;

private:
    engine::Routine showPicks();
    void lowerRows();
};

}  // namespace kvr::companion
