#pragma once

#include <optional>
#include <vector>

#include "companion/deck/deck_rules.h"
#include "companion/game/leaders.h"
#include "companion/shell/data_controller.h"

namespace kvr::companion {

/// The saved game, as it stands in the file.
struct NectraModel {
    static void Describe(engine::Type<NectraModel>& type);

    int playerCount = 0;
    /// Written only with no card presented: a presented card goes back on the deck, and asks for its reshuffle again
    /// when it is drawn.
    bool needReshuffle = false;
    int topCardsKnown = 0;
    Leaders leaders;
    Leaders rivals;
    /// Kept as it was read; a save does not set it.
    int difficulty = 0;
    /// Card ids from the bottom up. The deck's last entry is the presented card, or -1.
    std::vector<int> deck;
    std::vector<int> discard;
};

/// The state of the game being set up or played, and its file.
class NectraDataController : public DataController {
public:
    static constexpr int HighestDifficulty = 3;

    static void Describe(engine::Type<NectraDataController>& type);

    /// Whether the file gave a record to resume from.
    bool HasGameInProgress();
    /// Empties the seats for a new game.
    void BeginSetup(int humanPlayers);
    /// The leaders, then the rivals, without the empty seats.
    Leaders SeatedLeaders() const;

    void OnStart() override;

    int playerCount = 0;
    Leaders leaders;
    Leaders neverRivals;
    Leaders rivals;
    int difficulty = 0;

protected:
    std::string modelPath() const override;
    void prepareResumeGameInProgress() override;
    std::string modelToJson() override;
    void jsonToModel(const std::optional<std::string>& text) override;

private:
    std::optional<NectraModel> model;
    std::string modelFileName = "nectra.json";
};

}  // namespace kvr::companion
