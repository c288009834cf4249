/*
 * Fills the edition's text labels in each late frame from the match's mirror and model.
 * EditionMatchHud writes names, scores and the turn, then shares the prompt bar with the open
 * choices by replacing only an empty text or its own last one. EditionSeatName tries the session's
 * seats, the match's start data, the signed-in account and a localized word, in that order. The
 * mirror and the model are looked up anew each time and may be absent, so every text has a blank
 * or a stock word to fall back on.
 */
#include "support/playmat/edition/edition_hud.h"

#include "boardview/containers/container_view.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "data/attributes/rv_attributes.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "net/records/player_records.h"

namespace kvr::testing {

namespace {

// Null until the provider exists and is initialized, and also when its entities are not
// SimpleEntities; the callers treat all these cases alike.
std::shared_ptr<match::SimpleEntities> mirror() {
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    if (!provider || !provider->Initialized()) return nullptr;
    return std::dynamic_pointer_cast<match::SimpleEntities>(provider->Entities());
}

/// The entity's value of the attribute, none while it has none. A look-up by key would add the key to the mirror's
/// entity, so the entity's own list is searched instead.
template <class T>
T valueOf(const data::EntityPtr& entity, const data::AttributeDefinition<T>& definition) {
    if (!entity) return T();
    for (const data::ReadOnlyAttribute& attribute : entity->Attributes()) {
        if (!attribute || attribute->Name() != definition.Key()) continue;
        // An attribute with the right name but another type counts as absent.
        const auto* typed = attribute->TryAs<T>();
        return typed ? typed->Value() : T();
    }
    return T();
}

// No player gives none, which leaves the score blank; a player without the attribute gives 0, so a
// seated player shows a score at once.
std::optional<int> pointsOf(const data::EntityPtr& player) {
    if (!player) return std::nullopt;
    return valueOf(player, data::RVAttributes::Points).value_or(0);
}

std::optional<core::AccountID> accountOf(const std::shared_ptr<match::SimpleEntities>& entities,
                                         const data::EntityPtr& player) {
    // The map is keyed by account, so the way back from a player to its account is a walk over the
    // entries.
    for (const auto& [account, seat] : entities->PlayersByAccountID) {
        if (seat == player) return account;
    }
    return std::nullopt;
}

// Called every frame, so a text that has not changed is not set again; a label that the scene
// leaves unassigned is skipped.
void write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

/// The seats of the game session, as the lobby listed them; empty without a session.
std::vector<net::AccountIDUsernameMetadata> sessionSeats() {
    const auto online = core::Finder::TryFind<match::QuillanMatch>();
    if (!online || !online->GameSession || online->GameSession->GameSessionData.empty()) return {};
    // Text that cannot be read counts as no seats, whether the reader gives no value or throws, so
    // the name can still come from a later source.
    try {
        return net::JSON::TryDeserialize<std::vector<net::AccountIDUsernameMetadata>>(
                   online->GameSession->GameSessionData)
            .value_or(std::vector<net::AccountIDUsernameMetadata>{});
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string EditionSeatName(const std::optional<core::AccountID>& account, bool local) {
    const auto model = core::Finder::TryFind<match::MatchModel>();
    const std::optional<core::AccountID> me = model ? model->GetPlayerAccountID() : std::nullopt;
    for (const net::AccountIDUsernameMetadata& seat : sessionSeats()) {
        // While the player's own account is unknown, no seat counts as mine: a request for the
        // local name then finds nothing here and moves on to the later sources.
        const bool mine = me && seat.accountID == *me;
        if (seat.username.empty() || mine != local) continue;
        // The other seat matches by account, but also when the caller knows no account or the seat
        // lists the empty id; the first such seat in the list wins.
        if (local || !account || seat.accountID == *account || seat.accountID == core::AccountID::Empty())
            return seat.username;
    }
    // This step goes by account alone, so it is skipped without one.
    if (model && model->MatchInitData && account) {
        for (const app::PlayerMatchInitData& player : model->MatchInitData->players) {
            if (player.accountID == *account && player.name && !player.name->empty()) return *player.name;
        }
    }
    if (local) {
        const auto accounts = core::Finder::TryFind<net::AccountProvider>();
        if (accounts && accounts->SignedInAccountID() && !accounts->Account()->Username().empty())
            return accounts->Account()->Username();
        return core::L::Localize("edition.results.you");
    }
    return core::L::Localize("edition.hud.opponent");
}

void EditionMatchHud::Describe(engine::Type<EditionMatchHud>& type) {
    type.Base<engine::Component>()
        .Field("playerName", &EditionMatchHud::playerName)
        .Field("playerScore", &EditionMatchHud::playerScore)
        .Field("opponentName", &EditionMatchHud::opponentName)
        .Field("opponentScore", &EditionMatchHud::opponentScore)
        .Field("turn", &EditionMatchHud::turn);
}

void EditionMatchHud::OnLateFrame() {
    const auto entities = mirror();
    const auto model = core::Finder::TryFind<match::MatchModel>();
    const data::EntityPtr local = model ? model->GetPlayer() : nullptr;
    data::EntityPtr other;
    if (entities) {
        for (const data::EntityPtr& player : entities->Players) {
            // The last player who is not the local one stays, which in a game of two is the
            // opponent. While the model has no local player, every seated player passes this test.
            if (player && player != local) other = player;
        }
    }
    const auto score = [](const data::EntityPtr& player) {
        const std::optional<int> points = pointsOf(player);
        return points ? core::L::Localize("edition.hud.points", *points) : "";
    };
    write(playerName, EditionSeatName(model ? model->GetPlayerAccountID() : std::nullopt, true));
    write(playerScore, score(local));
    // Until the other seat is taken, it says so rather than stand empty.
    write(opponentName,
          other ? EditionSeatName(accountOf(entities, other), false) : core::L::Localize("edition.hud.empty"));
    write(opponentScore, score(other));
    const std::optional<int> number = entities ? valueOf(entities->Playmat, data::RVAttributes::OnTurn) : std::nullopt;
    write(turn, number ? core::L::Localize("edition.hud.turn", *number) : "");
    showWaiting();
}

// The order of the checks matters: a finished match may still hold a turn player, so its end is
// tested first, then whether the mirror, the seats and the local player are there, and last whose
// turn it is.
std::string EditionMatchHud::waitingText() const {
    const auto entities = mirror();
    const auto model = core::Finder::TryFind<match::MatchModel>();
    if (model && model->MatchEnd && model->MatchEnd->GameEndedMessage()) return core::L::Localize("edition.wait.over");
    if (!entities || entities->Players.empty() || !model || !model->GetPlayer())
        return core::L::Localize("edition.wait.start");
    const std::optional<core::AccountID> value = valueOf(entities->Playmat, data::RVAttributes::CurrentTurnPlayer);
    if (!value) return core::L::Localize("edition.wait.start");
    if (value == model->GetPlayerAccountID()) return core::L::Localize("edition.turn.yours");
    return core::L::Localize("edition.turn.theirs", EditionSeatName(value, false));
}

void EditionMatchHud::showWaiting() {
    if (!prompt) prompt = core::Finder::TryFind<playmat::PromptRenderer>();
    if (!prompt || !prompt->promptText) return;
    // If this component wrote "A", a bar showing "A" may change to "B", while a bar showing "C" is
    // left alone until it is emptied. Before the first write, written is none, so any text already
    // there counts as a choice's.
    const std::string shown = prompt->promptText->Text();
    // A choice's own text stays until its command empties the bar.
    if (!shown.empty() && shown != written) return;
    std::string waiting = waitingText();
    if (waiting != shown) prompt->promptText->SetText(waiting);
    written = std::move(waiting);
}

void EditionPileLabel::Describe(engine::Type<EditionPileLabel>& type) {
    type.Base<engine::Component>().Field("label", &EditionPileLabel::label).Field("key", &EditionPileLabel::key);
}

void EditionPileLabel::OnLateFrame() {
    if (!label) return;
    const auto pile = sceneObject().GetComponentInParent<boardview::ContainerView>();
    // A label outside any pile, or under a pile that has no data yet, shows a count of 0.
    const int count = pile && pile->data ? static_cast<int>(pile->data->Children().Count()) : 0;
    std::string text = core::L::Localize(key) + "  " + std::to_string(count);
    // shown starts as none, so the first text is set whatever the label holds; after that only a
    // new name or count touches it.
    if (text == shown) return;
    label->SetText(text);
    shown = std::move(text);
}

}  // namespace kvr::testing
