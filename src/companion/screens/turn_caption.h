#pragma once

#include "engine/canvas/graphics/text_graphic.h"
#include "engine/scene/component.h"

namespace kvr::companion {

class NectraDataController;
class OrdaneDeck;

/// Says over the card's details whose turn the Ordane plays: with several rivals, each takes the next card in turn.
class NectraTurnCaption final : public engine::Component {
public:
    static void Describe(engine::Type<NectraTurnCaption>& type);

    void OnStart() override;
    void OnFrame() override;

private:
    std::string caption() const;

    engine::Ref<engine::TextGraphic> label;
    std::string ordaneTurnKey = "nectra.playmat.ordaneTurn";
    std::string rivalTurnKey = "nectra.playmat.rivalTurn";
    /// Says nothing unless a rival's name is to be said.
    bool onlyForRivals = false;

    engine::Ref<NectraDataController> dataController;
    engine::Ref<OrdaneDeck> deck;
};

}  // namespace kvr::companion
