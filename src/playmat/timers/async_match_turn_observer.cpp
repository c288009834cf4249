/*
 * Watches the current turn player of an entity and reacts when the turn leaves the local account.
 * The account is read once at the start; each dirty update then compares the entity's turn player
 * with the one recorded last, and a change away from the local account runs a query command.
 */
#include "playmat/timers/async_match_turn_observer.h"

#include "commands/runners/command_util.h"
#include "data/attributes/rv_attributes.h"
#include "match/model/match_model.h"
#include "match/online/match_control.h"
#include "net/account/account_provider.h"

namespace kvr::playmat {

using namespace engine;

void AsyncMatchTurnObserver::Describe(Type<AsyncMatchTurnObserver>& type) {
    type.Base<boardview::Observer>();
}

void AsyncMatchTurnObserver::start() {
    // Read only here: if no account is available at this moment, the id stays empty and
    // DirtyUpdate returns early every time.
    localAccountID = localAccount();
    Init();
}

std::optional<core::AccountID> AsyncMatchTurnObserver::localAccount() const {
    const Ref<net::AccountProvider> accounts = core::Finder::TryFind<net::AccountProvider>();
    const Ref<match::MatchModel> model = core::Finder::TryFind<match::MatchModel>();
    if (!accounts || !accounts->Initialized() || !model) return std::nullopt;
    return model->GetPlayerAccountID();
}

void AsyncMatchTurnObserver::queryForMatchTurn(const core::AccountID& account) {
    commands::CommandUtil::Execute(std::make_shared<match::QueryForMatchTurn>(account));
}

// No match found counts as not casual, but a match without a session counts as casual. With a
// session, only a "LiveGame" property of exactly "true" rules it out.
bool AsyncMatchTurnObserver::casual() {
    if (!match) match = core::Finder::TryFind<match::QuillanOnlineMatch>();
    if (!match) return false;
    const std::shared_ptr<net::KVRGameSession>& session = match->GameSession;
    if (!session) return true;
    for (const net::KVRGameProperty& property : session->GameProperties) {
        if (property.Key == "LiveGame" && property.Value == "true") return false;
    }
    return true;
}

void AsyncMatchTurnObserver::DirtyUpdate() {
    const data::EntityPtr entity = parentData();
    if (!entity || !localAccountID || !casual()) return;
    const auto attribute = entity->GetAttribute(data::RVAttributes::CurrentTurnPlayer);
    const std::optional<core::AccountID> current = attribute ? attribute->Value() : std::nullopt;
    // A local turn seen first is not recorded. With local player L and opponent O, the turns L, O,
    // L, O query only at the last O, because only the second L was stored as the previous turn.
    if (!prevTurnID && current == localAccountID) return;
    if (prevTurnID == localAccountID && current != localAccountID) queryForMatchTurn(*localAccountID);
    prevTurnID = current;
}

}  // namespace kvr::playmat
