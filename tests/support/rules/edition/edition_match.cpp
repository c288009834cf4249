/*
 * Runs a card match as nested coroutines: Start hands play to the engine, which yields the opening
 * states, the deal, the turns of each round and then the results. Cards are announced through
 * added and shifted through moved; both end in reveal, which keeps the table of who knows which
 * card in step with the messages sent, and StateFor hides cards by that same table. A chosen card
 * comes back through EditionCard::Action to Effect, and its targets are checked against the piles
 * as they are then. SetUp or CreateEntity has to build the playmat, seats and market before Start,
 * since the scripts read them at once.
 */
#include "support/rules/edition/edition_match.h"

#include <algorithm>
#include <array>

#include "data/attributes/rv_attributes.h"
#include "net/records/entity_messages.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_messages.h"
#include "rules/actions/control_actions.h"
#include "rules/actions/entity_actions.h"
#include "rules/actions/presentation_actions.h"
#include "rules/base/chained_action.h"
#include "rules/context/target_pickers.h"
#include "rules/context/target_response_queue.h"
#include "rules/reactions/action_decorators.h"
#include "rules/sequences/sequence_action.h"
#include "rules/timers/turn_timers.h"
#include "support/rules/edition/edition_automaton.h"

namespace kvr::testing {

using namespace rules;
namespace RV = data::RVAttributes;

namespace {

constexpr std::array startingDeck{CardKind::Coin,  CardKind::Coin,  CardKind::Coin, CardKind::Coin,
                                  CardKind::Scout, CardKind::Scout, CardKind::Buy,  CardKind::Trash};
// Twelve cards: the deal moves three of them to the market row, which leaves nine to refill it
// after purchases.
constexpr std::array marketDeck{CardKind::Coin,  CardKind::Coin,  CardKind::Coin,  CardKind::Coin,
                                CardKind::Scout, CardKind::Scout, CardKind::Scout, CardKind::Buy,
                                CardKind::Buy,   CardKind::Buy,   CardKind::Trash, CardKind::Trash};

/// An action whose steps a function makes afresh for each run; it leaves the contexts of what they yield alone.
class Script : public Action {
public:
    Script(const MatchPtr& match, std::function<Steps()> make) : Action(match), make(std::move(make)) {}

    // Calling make again gives a fresh coroutine. A lambda that itself is no coroutine but calls a
    // member coroutine passes its captures as arguments, and the by-value parameters then live in
    // that coroutine's frame across its suspensions.
    Steps execute() override { return make(); }

private:
    std::function<Steps()> make;
};

ActionPtr scripted(const MatchPtr& match, std::function<Steps()> make) {
    return std::make_shared<Script>(match, std::move(make));
}

/// The first entity that the answers to a card's one step name, if any.
std::optional<core::EntityID> firstAim(const ContextPtr& context) {
    if (!context || !context->TargetIs<std::shared_ptr<TargetResponseQueue>>()) return std::nullopt;
    const auto queue = context->GetTarget<std::shared_ptr<TargetResponseQueue>>();
    if (!queue || !queue->HasNext()) return std::nullopt;
    // The answer is taken off the queue here, so effect reads the aim once and keeps it rather
    // than asking again.
    const auto list = queue->Dequeue<net::EntityListTargetResponse>();
    if (!list || list->EntityList.empty()) return std::nullopt;
    return list->EntityList.front();
}

// Compares pointers, not ids or names: the entity must be the very object that lies in the pile. A
// null pile or entity counts as not held, which lets callers pass the result of PileOf unchecked.
bool holds(const EntityPtr& pile, const EntityPtr& entity) {
    return pile && entity && std::ranges::find(pile->Children(), entity) != pile->Children().end();
}

void named(const EntityPtr& entity) {
    // The name is written on first read, so it is read before any attribute of the entity leaves the match.
    entity->EntityName();
}

}  // namespace

std::shared_ptr<app::MatchInitData> EditionMatch::InitData(const core::AccountID& account, const std::string& name,
                                                           int seed, std::optional<int> turns) {
    auto mid = std::make_shared<app::MatchInitData>(core::GameID::New());
    mid->randomSeed = seed;
    mid->AddPlayer(app::PlayerMatchInitData(name, account));
    // The empty account marks the automated seat. CreateEntity relies on it to tell that seat from
    // a person's when it rebuilds a match from records.
    mid->AddPlayer(app::PlayerMatchInitData(1, core::AccountID::Empty(), std::string("Automaton")));
    if (turns) mid->AddOption(TurnsOption, std::to_string(*turns));
    return mid;
}

std::shared_ptr<EditionMatch> EditionMatch::Create(std::shared_ptr<app::MatchInitData> mid) {
    auto match = std::make_shared<EditionMatch>();
    match->Configure(std::move(mid));
    // SetUp reads the seats from the init data, so it must follow Configure. It also calls
    // shared_from_this, which works only once a shared_ptr owns the match, so this cannot move
    // into a constructor.
    match->SetUp();
    return match;
}

void EditionMatch::SetUp() {
    const MatchPtr self = shared_from_this();
    Playmat = Entity::Make<Entity>(self, "Playmat");
    named(Playmat);
    // The order of the init data becomes the order of Players, and with it the index of a seat and
    // the order in which seats take their turns.
    for (const app::PlayerMatchInitData& seat : matchInitData->players) {
        PlayerEntityPtr player;
        if (seat.isHuman) {
            player = Entity::Make<PlayerEntity>(self, seat.accountID, seat.name.value_or("Player"));
        } else {
            player = Entity::Make<EditionAutomaton>(self, seat.accountID, seat.name.value_or("Automaton"));
        }
        player->MoveTo(Playmat);
        named(player);
        AddPlayer(player);
        for (const char* pile : {"Deck", "Hand", "Discard"}) named(Entity::Make<rules::Pile>(self, pile, player));
    }
    MarketRow = Entity::Make<rules::Pile>(self, "MarketRow");
    MarketDeck = Entity::Make<rules::Pile>(self, "MarketDeck");
    for (const EntityPtr& pile : {MarketRow, MarketDeck}) {
        pile->MoveTo(Playmat);
        named(pile);
    }
}

void EditionMatch::Start() {
    if (Timed()) {
        // The timers route through the match's router, which its first run makes; the edition installs them before
        // the first offer.
        Run(MAIN_THREAD, std::make_shared<NoopAction>(shared_from_this()));
        TimerMessageRouter::Install(*this);
        UseTimers = true;
    }
    // Reached with or without timers; the no-op run above only prepares the router and plays
    // nothing.
    Run(MAIN_THREAD, scripted(shared_from_this(), [this] { return play(); }));
}

bool EditionMatch::Timed() const {
    return ValueForOption(TimedOption, "False") == "True";
}

int EditionMatch::Turns() const {
    const std::string given = ValueForOption(TurnsOption, std::to_string(DefaultTurns));
    try {
        // Text that is no number, or one too large for an int, throws and falls back to 6. A
        // number out of range is clamped instead: "0" gives 1 and "5000" gives 1000.
        return std::clamp(std::stoi(given), 1, 1000);
    } catch (const std::exception&) {
        return DefaultTurns;
    }
}

int EditionMatch::ScoreOf(const Entity& player) {
    // A seat that has not scored yet may have no Points attribute, which counts as 0.
    return player.GetAttributeValue(RV::Points, std::nullopt).value_or(0);
}

EntityPtr EditionMatch::PileOf(const PlayerEntityPtr& player, const std::string& name) const {
    return player ? player->GetChild(name) : nullptr;
}

PlayerEntityPtr EditionMatch::HolderOf(const Entity& card) const {
    const EntityPtr pile = card.GetParent();
    // Piles of the market lie under the playmat and not under a seat, so their cards have no
    // holder; neither has a card that lies nowhere.
    return pile ? pile->GetOwningPlayer() : nullptr;
}

bool EditionMatch::MaySee(const PlayerEntity& player, const Entity& card) const {
    const EntityPtr pile = card.GetParent();
    // The market piles are told apart by identity, the piles of a seat by name. A seat's "Deck"
    // matches none of the tests and falls through to false, so not even its owner sees into it.
    if (!pile || pile == MarketDeck) return false;
    if (pile == MarketRow || pile->Name == "Discard") return true;
    if (pile->Name == "Hand") return pile->GetOwningPlayer().get() == &player;
    return false;
}

bool EditionMatch::Knows(const core::AccountID& account, const core::EntityID& card) const {
    const auto found = known.find(card);
    // A card without an entry is known to nobody; find is used so that asking does not create one.
    return found != known.end() && std::ranges::find(found->second, account) != found->second.end();
}

std::shared_ptr<net::SerializedGameState> EditionMatch::StateFor(const core::AccountID& account) {
    std::vector<core::AccountID> accounts;
    for (const PlayerEntityPtr& player : Players) accounts.push_back(player->AccountID);
    auto state = SerializeGameState(Playmat, accounts, shared_from_this()).GetState();
    // Walks the record tree with an explicit stack. The raw pointers stay valid because state owns
    // the tree and the loop only clears fields of the records, never removes a child.
    std::vector<net::SerializedEntity*> pending{state->Entities.get()};
    while (!pending.empty()) {
        net::SerializedEntity& record = *pending.back();
        pending.pop_back();
        for (const auto& child : record.Children) pending.push_back(child.get());
        if (record.EntityID == Playmat->EntityID && record.Attributes) {
            // The choices' counter is the match's own bookkeeping, which no player is told.
            data::AttributeList told;
            for (const auto& attribute : record.Attributes->Attributes()) {
                if (attribute && attribute->Name() != RV::SelectionCounter.Key()) told.push_back(attribute);
            }
            // The filtered list replaces the record's attributes whole, so everything but the
            // counter is copied over first.
            record.Attributes = data::ReadOnlyAttributes(told);
        }
        const EntityPtr* entity = Entities.TryGet(record.EntityID);
        // Only cards are ever hidden: piles, seats and the playmat keep their names. The test uses
        // what the player was told, not MaySee, so the state agrees with the introductions already
        // sent.
        if (!entity || !dynamic_cast<const EditionCard*>(entity->get()) || Knows(account, record.EntityID)) continue;
        // The record itself stays in the tree with its id, so the player can still count the cards
        // of a pile and match a later introduction to this one.
        record.Attributes.reset();
        record.EntityName.reset();
    }
    return state;
}

ActionPtr EditionMatch::GetGameResults() {
    return scripted(shared_from_this(), [this] { return finish(); });
}

ActionPtr EditionMatch::GetPreAIDecisionAction(const SelectionPtr& /*selection*/) {
    return std::make_shared<NoopAction>(shared_from_this());
}

std::shared_ptr<PlayerEntity> EditionMatch::GetPlayerEntity(const core::AccountID& accountID) {
    for (const PlayerEntityPtr& player : Players) {
        if (player->AccountID == accountID) return player;
    }
    return nullptr;
}

std::shared_ptr<PlayerEntity> EditionMatch::GetPlayerByIndex(int index) {
    // The negative case is tested first, because the cast to an unsigned type would turn -1 into a
    // huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= Players.size()) {
        throw engine::ArgumentOutOfRangeException("The edition has no seat " + std::to_string(index));
    }
    return Players[static_cast<std::size_t>(index)];
}

EntityPtr EditionMatch::CreateEntity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                                     const EntityPtr& parent) {
    const std::string name = record->EntityName.value_or("");
    // The order of these tests matters. The record without a parent is the playmat, and it must be
    // stored before its children arrive, since they are recognised below by having it as their
    // parent.
    if (!parent) return Playmat = Entity::Make<Entity>(std::move(record), match, parent);
    if (CardKindNamed(name)) return Entity::Make<EditionCard>(std::move(record), match, parent);
    if (parent == Playmat && (name == "MarketRow" || name == "MarketDeck")) {
        auto pile = Entity::Make<rules::Pile>(std::move(record), match, parent);
        (name == "MarketRow" ? MarketRow : MarketDeck) = pile;
        return pile;
    }
    // Under the playmat, a record with an owning player that is no market pile is a seat.
    // AddPlayer restores Players in the order in which the records are read.
    if (parent == Playmat && record->OwningPlayerID) {
        const bool automated = *record->OwningPlayerID == core::AccountID::Empty();
        PlayerEntityPtr player = automated ? Entity::Make<EditionAutomaton>(std::move(record), match, parent)
                                           : Entity::Make<PlayerEntity>(std::move(record), match, parent);
        AddPlayer(player);
        return player;
    }
    // What is left is a pile of a seat, such as "Deck", found later by PileOf through its name.
    return Entity::Make<rules::Pile>(std::move(record), match, parent);
}

engine::SequencePtr EditionMatch::Effect(std::shared_ptr<EditionCard> card, ContextPtr context) {
    // The checks in effect wait until the action runs, so they see the piles of that moment and
    // not those of the moment the action was built. The captured pointer keeps the card alive
    // until then.
    return scripted(shared_from_this(), [this, card, context] { return effect(card, context); });
}

std::shared_ptr<net::NetworkMessageEvent> EditionMatch::gameEnded(const EditionResults& /*results*/) {
    return nullptr;
}

EntityPtr EditionMatch::makeCard(CardKind kind, const EntityPtr& pile) {
    const auto card = Entity::Make<EditionCard>(shared_from_this(), kind);
    // This places the card without telling anyone; the caller has to yield added for it, or the
    // players would never hear of the entity.
    card->MoveTo(pile);
    named(card);
    return card;
}

Steps EditionMatch::play() {
    // The states go out before the deal, so each person already has the piles when messages begin
    // to name them as parents of new cards.
    for (const PlayerEntityPtr& player : Players) {
        if (player->IsAI()) continue;
        ActionPtr state =
            ActionDecorators::SendTo(StateFor(player->AccountID), shared_from_this(), player, true, false);
        co_yield state;
    }
    ActionPtr dealt = scripted(shared_from_this(), [this] { return deal(); });
    co_yield dealt;
    const int turns = Turns();
    for (int number = 1; number <= turns; ++number) {
        // Iterates over a copy because the coroutine is suspended inside the loop, and a change to
        // Players meanwhile would invalidate its iterators. With 6 rounds and two seats this
        // yields 12 turns.
        for (const PlayerEntityPtr& player : std::vector(Players)) {
            ActionPtr played = scripted(shared_from_this(), [this, player, number] { return turn(player, number); });
            co_yield played;
        }
    }
    ActionPtr results = GetGameResults();
    co_yield results;
}

Steps EditionMatch::deal() {
    const SequenceHelper sequence("Deal", shared_from_this());
    co_yield sequence.Start();
    for (const PlayerEntityPtr& player : std::vector(Players)) {
        const EntityPtr deck = PileOf(player, "Deck");
        for (const CardKind kind : startingDeck)
            co_yield scripted(shared_from_this(), [this, card = makeCard(kind, deck)] { return added(card); });
        co_yield std::make_shared<rules::Shuffle>(deck, shared_from_this());
    }
    for (const CardKind kind : marketDeck) {
        co_yield scripted(shared_from_this(), [this, card = makeCard(kind, MarketDeck)] { return added(card); });
    }
    co_yield std::make_shared<rules::Shuffle>(MarketDeck, shared_from_this());
    // Both sizes are read again after each move. From twelve market cards the loop takes three and
    // stops at a full row; a shorter market deck would end it early.
    while (MarketRow->Children().size() < MarketRowSize && !MarketDeck->Children().empty()) {
        co_yield scripted(shared_from_this(), [this, card = MarketDeck->ChildAt(0)] { return moved(card, MarketRow); });
    }
    co_yield sequence.Stop();
}

Steps EditionMatch::turn(PlayerEntityPtr player, int number) {
    SequenceHelper start("StartTurn", shared_from_this());
    start.Has(RV::OnTurn, number).Has(RV::CurrentTurnPlayer, player->AccountID);
    co_yield start.Start();
    // The playmat says whose turn it is and which, for the screens that show it.
    co_yield std::make_shared<ChangeAttribute<std::optional<core::AccountID>>>(RV::CurrentTurnPlayer, player->AccountID,
                                                                               shared_from_this())
        ->WithContext(Playmat);
    co_yield std::make_shared<ChangeAttribute<std::optional<int>>>(RV::OnTurn, number, shared_from_this())
        ->WithContext(Playmat);
    const EntityPtr hand = PileOf(player, "Hand");
    // A hand emptied at the end of the last turn gives 3 - 0 = 3. A hand above the limit would
    // give a negative count, for which draw does nothing.
    const int missing = HandSize - static_cast<int>(hand->Children().size());
    co_yield scripted(shared_from_this(), [this, player, missing] { return draw(player, missing); });
    co_yield start.Stop();

    std::vector<std::shared_ptr<AbilityDefinition>> cards;
    // The offer is built only after the draw has run, so it holds the new cards too.
    for (const EntityPtr& card : hand->Children()) {
        if (auto ability = std::dynamic_pointer_cast<AbilityDefinition>(card)) cards.push_back(std::move(ability));
    }
    const auto offer = std::make_shared<SelectedAbility>(std::move(cards), shared_from_this(), false, std::nullopt);
    offer->WithPrompt("edition.prompt.play");
    const auto play = std::make_shared<SequenceAction>(
        "PlayCard", shared_from_this(), ActionList{std::make_shared<RunAbility>(shared_from_this(), true)});
    // The turn resumes here once the offer is settled and any chosen card has played, which is why
    // Succeeded can be read right after.
    co_yield offer->PickingFor(play)->WithContext(EntityPtr(player));
    // A pass closes the offer too.
    if (!offer->Succeeded) {
        co_yield ActionDecorators::SendTo(std::make_shared<net::SelectionFinished>(), shared_from_this(), player, true,
                                          false);
    }

    const SequenceHelper discard("DiscardHand", shared_from_this());
    co_yield discard.Start();
    const EntityPtr discardPile = PileOf(player, "Discard");
    // Works on a copy, since each move takes a card out of the list being walked. The played card
    // is still in the hand and goes along with the rest, as does a card that Scout drew.
    for (const EntityPtr& card : EntityList(hand->Children())) {
        co_yield scripted(shared_from_this(), [this, card, discardPile] { return moved(card, discardPile); });
    }
    co_yield discard.Stop();
}

Steps EditionMatch::draw(PlayerEntityPtr player, int count) {
    const EntityPtr deck = PileOf(player, "Deck");
    const EntityPtr hand = PileOf(player, "Hand");
    const EntityPtr discard = PileOf(player, "Discard");
    for (int drawn = 0; drawn < count; ++drawn) {
        // The deck is tested before each card and not once. With two cards in the deck and a count
        // of 3, two are drawn, then the discard is moved in and shuffled, and the third comes from
        // the new deck.
        if (deck->Children().empty()) {
            // With deck and discard both empty the draw ends short, without an error.
            if (discard->Children().empty()) co_return;
            for (const EntityPtr& card : EntityList(discard->Children())) {
                co_yield scripted(shared_from_this(), [this, card, deck] { return moved(card, deck); });
            }
            co_yield std::make_shared<rules::Shuffle>(deck, shared_from_this());
        }
        co_yield scripted(shared_from_this(), [this, card = deck->ChildAt(0), hand] { return moved(card, hand); });
    }
}

Steps EditionMatch::added(EntityPtr card) {
    auto message = std::make_shared<net::EntityAdded>();
    message->EntityID = card->EntityID;
    if (const EntityPtr parent = card->GetParent()) message->ParentEntityID = parent->EntityID;
    if (const PlayerEntityPtr owner = card->GetOwningPlayer()) message->OwningPlayerID = owner->AccountID;
    // The entity is announced to the players before reveal may introduce it, so an introduction
    // never names an id that was not added.
    co_yield ActionDecorators::Send(std::move(message), shared_from_this(), true, false);
    co_yield scripted(shared_from_this(), [this, card] { return reveal(card); });
}

Steps EditionMatch::moved(EntityPtr card, EntityPtr destination) {
    // The move must finish before reveal runs, because MaySee judges the card by the pile it lies
    // in at that time.
    co_yield std::make_shared<rules::Move>(destination, shared_from_this())->WithContext(card);
    co_yield scripted(shared_from_this(), [this, card] { return reveal(card); });
}

// Only changes are sent. A card going from the market row to a discard stays visible to both seats
// and sends nothing; one going from a hand to the discard is introduced to the other seat; one
// going from a discard back to the deck is forgotten by both.
Steps EditionMatch::reveal(EntityPtr card) {
    for (const PlayerEntityPtr& player : std::vector(Players)) {
        // Looked up afresh for each player, because the coroutine is suspended between them and an
        // erased entry would leave an older reference dangling. The first lookup creates an empty
        // entry.
        std::vector<core::AccountID>& knowing = known[card->EntityID];
        const bool knows = std::ranges::find(knowing, player->AccountID) != knowing.end();
        const bool sees = MaySee(*player, *card);
        if (sees && !knows) {
            // The table changes before the message is yielded, so a state built while this
            // coroutine waits already counts the player as knowing the card.
            knowing.push_back(player->AccountID);
            auto introduced = std::make_shared<net::EntityIntroduced>();
            introduced->EntityID = card->EntityID;
            introduced->EntityName = card->Name;
            introduced->AttributeMap = card->SerializeAttributes().AsReadOnly();
            co_yield ActionDecorators::SendTo(std::move(introduced), shared_from_this(), player, true, false);
        } else if (!sees && knows) {
            std::erase(knowing, player->AccountID);
            auto forgotten = std::make_shared<net::AttributesReset>();
            forgotten->EntityID = card->EntityID;
            co_yield ActionDecorators::SendTo(std::move(forgotten), shared_from_this(), player, true, false);
        }
    }
}

Steps EditionMatch::effect(std::shared_ptr<EditionCard> card, ContextPtr context) {
    // The holder is taken from where the card lies now, not from the context, and then compared
    // with the context's source.
    const PlayerEntityPtr player = HolderOf(*card);
    // Only a card of the hand of the seat that plays it plays; an answer may name any card of the match.
    if (!player || !context || context->Source != EntityPtr(player) || !holds(PileOf(player, "Hand"), card)) {
        co_return;
    }
    const std::optional<core::EntityID> aim = firstAim(context);
    const EntityPtr* aimed = aim ? Entities.TryGet(*aim) : nullptr;
    switch (card->Kind) {
        case CardKind::Coin:
            co_yield std::make_shared<ModifyAttribute>(RV::Points, 1, shared_from_this())
                ->WithContext(EntityPtr(player));
            break;
        case CardKind::Scout:
            co_yield scripted(shared_from_this(), [this, player] { return draw(player, 1); });
            break;
        case CardKind::Buy:
            // A missing aim or one outside the market row ends the effect with nothing taken; the
            // card still counts as played and is discarded with the hand.
            if (!aimed || !holds(MarketRow, *aimed)) break;
            // The bought card is copied into the step, so the move does not depend on the aimed
            // pointer into Entities staying valid.
            co_yield scripted(shared_from_this(), [this, bought = *aimed, discard = PileOf(player, "Discard")] {
                return moved(bought, discard);
            });
            // The refill comes after the purchase has left the row. Once the market deck is empty
            // the row just shrinks, from 3 to 2 and so on.
            if (!MarketDeck->Children().empty()) {
                co_yield scripted(shared_from_this(),
                                  [this, next = MarketDeck->ChildAt(0)] { return moved(next, MarketRow); });
            }
            break;
        case CardKind::Trash:
            if (!aimed || !holds(PileOf(player, "Discard"), *aimed)) break;
            // Dropped before the card is destroyed, so Knows answers false for it from then on and
            // the table keeps no entry for a card that is gone.
            known.erase((*aimed)->EntityID);
            co_yield std::make_shared<DestroyEntity>(shared_from_this())->WithContext(*aimed);
            break;
    }
}

Steps EditionMatch::finish() {
    // Stored before any message goes out, so Ended is already true and Results can be read even if
    // gameEnded gives nothing to send.
    Results = computeResults();
    if (auto message = gameEnded(*Results))
        co_yield ActionDecorators::Send(std::move(message), shared_from_this(), true, false);
}

EditionResults EditionMatch::computeResults() const {
    EditionResults results;
    // Starting from 0 is enough, because the only change to Points here is Coin's gain of 1, so
    // scores do not go below it.
    int best = 0;
    for (const PlayerEntityPtr& player : Players) {
        results.scores.emplace_back(player->AccountID, ScoreOf(*player));
        best = std::max(best, ScoreOf(*player));
    }
    for (const auto& [account, score] : results.scores) {
        if (score == best) {
            results.winners.push_back(account);
        } else {
            results.losers.insert_or_assign(account, "Score");
        }
    }
    // Scores of 5 and 3 give one winner and one loser. Scores of 4 and 4 put both seats in
    // winners, which makes a draw, and the list is then cleared so that a draw names no winner.
    results.draw = results.winners.size() > 1;
    if (results.draw) results.winners.clear();
    return results;
}

}  // namespace kvr::testing
