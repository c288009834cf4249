/*
 * Works out anew each frame, from the rival list and the number of cards played, whose turn the
 * Ordane plays, and puts it in a label. No turn is stored, so a change in either shows in the next
 * frame.
 */
#include "companion/screens/turn_caption.h"

#include "companion/deck/ordane_deck.h"
#include "companion/game/nectra_data_controller.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/format.h"

namespace kvr::companion {

void NectraTurnCaption::Describe(engine::Type<NectraTurnCaption>& type) {
    type.Base<Component>()
        .Field("label", &NectraTurnCaption::label)
        .Field("ordaneTurnKey", &NectraTurnCaption::ordaneTurnKey)
        .Field("rivalTurnKey", &NectraTurnCaption::rivalTurnKey)
        .Field("onlyForRivals", &NectraTurnCaption::onlyForRivals);
}

void NectraTurnCaption::OnStart() {
    dataController = core::Finder::FindOrThrow<NectraDataController>();
    deck = core::Finder::FindOrThrow<OrdaneDeck>();
    OnFrame();
}

void NectraTurnCaption::OnFrame() {
    std::string text = caption();
    if (label->text != text) label->text = std::move(text);
}

std::string NectraTurnCaption::caption() const {
    const Leaders& rivals = dataController->rivals;
    // This return also guards the line below: without it, no rivals would mean a division by zero,
    // and no cards a negative number cast to an unsigned one.
    if (rivals.size() < 2 || deck->CardsPlayed() == 0) return onlyForRivals ? "" : core::L::LT(ordaneTurnKey);
    // The rivals take their cards from left to right, the first card of the game for the first of them.
    const auto turn = static_cast<std::size_t>(deck->CardsPlayed() - 1) % rivals.size();
    // With three rivals and five cards played, (5 - 1) % 3 is 1, which names the second rival.
    return core::Format(core::L::LT(rivalTurnKey), LocalizedNameOf(rivals[turn]));
}

}  // namespace kvr::companion
