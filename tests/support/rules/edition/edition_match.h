#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/saves/match_init_data.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "support/rules/edition/edition_cards.h"

namespace kvr::net {
class NetworkMessageEvent;
class SerializedGameState;
}  // namespace kvr::net

namespace kvr::testing {

/// How a match of the fixture edition ended: the score of each seat, in seat order, and who won.
struct EditionResults {
    std::vector<std::pair<core::AccountID, int>> scores;
    std::vector<core::AccountID> winners;
    /// Each seat that did not win, with the reason "Score".
    engine::OrderedMap<core::AccountID, std::string> losers;
    bool draw = false;
};

/// A small card game for the tests of everything that plays a match: a person against an automated seat. Each seat
/// has a deck of 8, a hand, a discard and a score; the playmat holds a market row of 3 and a market deck.
///
/// Each turn is a "StartTurn" sequence that draws the hand up to 3, the discard shuffled into an empty deck; then one
/// offer of the hand's cards, which the seat may decline; the chosen card plays in a "PlayCard" sequence, and the
/// hand goes to the discard. After the turns of the start option "Turns" (6 by default) for each seat, the results.
///
/// Every entity is added for every player, but a card is introduced only to who may see it where it lies: the
/// market row and the discards to all, a hand to its seat, the decks to nobody. A player that may see a card no more
/// is told to forget it. `StateFor` leaves out what a player does not know.
///
/// With the start option "Timed" at "True", each offer to a person runs on a countdown, and a person whose time runs
/// out is answered for by the engine.
class EditionMatch : public rules::Match {
public:
    static constexpr const char* TurnsOption = "Turns";
    static constexpr const char* TimedOption = "Timed";
    static constexpr int DefaultTurns = 6;
    static constexpr int HandSize = 3;
    static constexpr int MarketRowSize = 3;

    /// A match between the person of that account and the automated seat, which has the empty account.
    static std::shared_ptr<app::MatchInitData> InitData(const core::AccountID& account, const std::string& name,
                                                        int seed, std::optional<int> turns = std::nullopt);
    /// Configured and set up.
    static std::shared_ptr<EditionMatch> Create(std::shared_ptr<app::MatchInitData> mid);

    /// Builds the playmat, the seats with their piles, and the market; the cards come with the deal.
    void SetUp();
    /// Plays the match through the engine's frames: each person's state, the deal, the turns, the results.
    void Start();
    bool Ended() const { return Results.has_value(); }

    rules::ActionPtr GetGameResults() override;
    void HandleResignGame() override {}
    void HandleIdleResignFromGame(const core::AccountID& /*accountID*/) override {}
    rules::ActionPtr GetPreAIDecisionAction(const rules::SelectionPtr& selection) override;
    void AddPlayer(const std::shared_ptr<rules::PlayerEntity>& player) override { Players.push_back(player); }
    std::shared_ptr<rules::PlayerEntity> GetPlayerEntity(const core::AccountID& accountID) override;
    rules::EntityPtr CreateEntity(std::shared_ptr<const net::SerializedEntity> record, const rules::MatchPtr& match,
                                  const rules::EntityPtr& parent) override;
    std::shared_ptr<rules::PlayerEntity> GetPlayerByIndex(int index) override;

    /// What a card does when its holder plays it: nothing unless it lies in the hand of the context's source, and
    /// only on targets that its step offers now.
    engine::SequencePtr Effect(std::shared_ptr<EditionCard> card, rules::ContextPtr context);

    /// The state of the whole match as that player knows it: cards that it does not know have neither name nor
    /// attributes, and the playmat lacks the counter of the choices, which no player is told.
    std::shared_ptr<net::SerializedGameState> StateFor(const core::AccountID& account);
    /// Whether the player was introduced to the card and not told to forget it since.
    bool Knows(const core::AccountID& account, const core::EntityID& card) const;
    /// Whether the player may see the card where it lies now.
    bool MaySee(const rules::PlayerEntity& player, const rules::Entity& card) const;
    /// The seat whose pile holds the card; none in the market.
    rules::PlayerEntityPtr HolderOf(const rules::Entity& card) const;
    /// "Deck", "Hand" or "Discard" of the seat; null for no seat.
    rules::EntityPtr PileOf(const rules::PlayerEntityPtr& player, const std::string& name) const;
    int Turns() const;
    bool Timed() const;
    static int ScoreOf(const rules::Entity& player);

    std::vector<rules::PlayerEntityPtr> Players;
    rules::EntityPtr MarketRow;
    rules::EntityPtr MarketDeck;
    std::optional<EditionResults> Results;

protected:
    /// The message that tells every player the results; none by default.
    virtual std::shared_ptr<net::NetworkMessageEvent> gameEnded(const EditionResults& results);

private:
    rules::Steps play();
    rules::Steps deal();
    rules::Steps turn(rules::PlayerEntityPtr player, int number);
    rules::Steps draw(rules::PlayerEntityPtr player, int count);
    rules::Steps moved(rules::EntityPtr card, rules::EntityPtr destination);
    /// Introduces the card to each player who may now see it, and tells each who may no longer to forget it.
    rules::Steps reveal(rules::EntityPtr card);
    rules::Steps added(rules::EntityPtr card);
    rules::Steps effect(std::shared_ptr<EditionCard> card, rules::ContextPtr context);
    rules::Steps finish();
    rules::EntityPtr makeCard(CardKind kind, const rules::EntityPtr& pile);
    EditionResults computeResults() const;

    /// The players who know each card.
    std::unordered_map<core::EntityID, std::vector<core::AccountID>> known;
};

}  // namespace kvr::testing
