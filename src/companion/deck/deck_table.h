#pragma once

namespace kvr::companion {

/// The screen that holds the deck: it gates the players' moves while a card moves, and says whether the presented
/// card's detailed view is wanted.
class DeckTable {
public:
    virtual ~DeckTable() = default;

    /// False while the deck moves a card or reshuffles.
    bool readyForAction = true;
    /// Whether the presented card's detailed view is shown.
    bool verboseMode = false;
};

}  // namespace kvr::companion
