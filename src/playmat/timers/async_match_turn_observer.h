#pragma once

#include <optional>

#include "boardview/views/observers.h"
#include "core/ids/id_kinds.h"
#include "match/online/quillan_online_match.h"

namespace kvr::playmat {

/// In a casual match played on the server, asks for the account's other games once the local player's turn has
/// passed on, so that a game waiting for this player can be offered. It sits below the view of the entity that
/// carries the current turn player.
class AsyncMatchTurnObserver : public boardview::Observer {
public:
    static void Describe(engine::Type<AsyncMatchTurnObserver>& type);

    void DirtyUpdate() override;

protected:
    void start() override;
    /// The signed-in account's id through the match model; none while nobody is signed in.
    virtual std::optional<core::AccountID> localAccount() const;
    /// Runs the look for another game whose turn is the account's.
    virtual void queryForMatchTurn(const core::AccountID& account);

private:
    bool casual();

    /// None while nothing is recorded; a turn of nobody records none, so the local player's next turn is a first.
    std::optional<core::AccountID> prevTurnID;
    std::optional<core::AccountID> localAccountID;
    engine::Ref<match::QuillanOnlineMatch> match;
};

}  // namespace kvr::playmat
