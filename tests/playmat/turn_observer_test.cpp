/*
 * Passes the turn between two accounts on a mirrored playmat and counts how often the observer
 * looks for another game. turnOf writes the current player into the mirror and reports the playmat
 * as changed; the observer, placed below the playmat's view, reacts in the following frames. Taken
 * together, the tests show that a local turn counts only if it follows another player's turn, and
 * that the look comes when such a turn passes on.
 */
#include <gmock/gmock.h>

#include "data/attributes/rv_attributes.h"
#include "engine/types/type_registry.h"
#include "match/online/quillan_online_match.h"
#include "playmat/timers/async_match_turn_observer.h"
#include "playmat/timers/register_types.h"
#include "support/boardview/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

const core::AccountID Me = core::AccountID::CreateID("00000000-0000-0000-0000-0000000000a1");
const core::AccountID Them = core::AccountID::CreateID("00000000-0000-0000-0000-0000000000b2");

/// Notes each look for another game instead of asking the game service.
class NotingTurnObserver : public AsyncMatchTurnObserver {
public:
    // Names the base class for the type registry, where the fixture registers this type before
    // adding it as a component.
    static void Describe(Type<NotingTurnObserver>& type) { type.Base<AsyncMatchTurnObserver>(); }

    // Empty stands for nobody being signed in.
    std::optional<core::AccountID> local;
    int queries = 0;

protected:
    std::optional<core::AccountID> localAccount() const override { return local; }
    void queryForMatchTurn(const core::AccountID& /*account*/) override { ++queries; }
};

class TurnObserverTest : public BoardTest {
protected:
    TurnObserverTest() {
        Types::Register<match::QuillanOnlineMatch, NotingTurnObserver>();
        data::MutableAttributes none;
        mirror->Introduce(playmat->EntityID, "Playmat", &none);
        view = AddContainer(playmat);
    }

    /// An observer below the playmat's view, of an online match that is live or not.
    Ref<NotingTurnObserver> observe(std::optional<core::AccountID> local, bool live = false) {
        const Ref<match::QuillanOnlineMatch> online = Add<match::QuillanOnlineMatch>();
        online->GameSession = std::make_shared<net::KVRGameSession>();
        if (live) online->GameSession->GameProperties.push_back({"LiveGame", "true"});
        // The object hangs below the view before it gets the observer, and the account is set
        // before the step, so the observer's first frame finds both.
        const Ref<SceneObject> below = NewObject("TurnObserver");
        below->transform().SetParent(&view->transform());
        const Ref<NotingTurnObserver> observer = below->AddComponent<NotingTurnObserver>();
        observer->local = local;
        Step();
        return observer;
    }
    // An empty player means that it is nobody's turn. The mirror is changed before the update is
    // announced, so whoever reacts to the update reads the new value.
    void turnOf(std::optional<core::AccountID> player) {
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::CurrentTurnPlayer)->SetValue(player);
        mirror->ModifyAttribute(playmat->EntityID, *attributes.GetAttribute(data::RVAttributes::CurrentTurnPlayer));
        updates->Add(*playmat);
        Step(2);
    }

    Ref<boardview::ContainerView> view;
};

TEST_F(TurnObserverTest, TheAccountsOtherGamesAreLookedUpOnceItsTurnHasPassed) {
    turnOf(Me);
    const Ref<NotingTurnObserver> observer = observe(Me);  // the local player's first turn is not recorded
    turnOf(Them);
    EXPECT_EQ(observer->queries, 0);
    turnOf(Me);
    turnOf(Them);
    EXPECT_EQ(observer->queries, 1);
    // Passing from the opponent to nobody ends no local turn, so the count stays at 1.
    turnOf(std::nullopt);
    EXPECT_EQ(observer->queries, 1);
}

TEST_F(TurnObserverTest, AfterATurnOfNobodyTheLocalPlayersNextTurnIsNotRecorded) {
    const Ref<NotingTurnObserver> observer = observe(Me);
    turnOf(Them);
    turnOf(Me);
    turnOf(std::nullopt);
    EXPECT_EQ(observer->queries, 1) << "the local turn passed to nobody";
    // This local turn follows nobody's, so its end adds nothing. The next one follows the
    // opponent's and brings the count to 2.
    turnOf(Me);
    turnOf(Them);
    EXPECT_EQ(observer->queries, 1);
    turnOf(Me);
    turnOf(Them);
    EXPECT_EQ(observer->queries, 2);
}

TEST_F(TurnObserverTest, ALiveMatchOrNoSignedInAccountAsksNothing) {
    for (const bool live : {true, false}) {
        // The first pass has an account but a live match, the second an ordinary match but no
        // account. The turns below would otherwise give one query, so each condition is shown to
        // be enough alone.
        const Ref<NotingTurnObserver> observer = observe(live ? std::optional(Me) : std::nullopt, live);
        turnOf(Them);
        turnOf(Me);
        turnOf(Them);
        EXPECT_EQ(observer->queries, 0) << live;
        Destroy(&observer->sceneObject());
        // The match goes too, so that the next pass does not meet the one from this pass.
        Destroy(&core::Finder::FindOrThrow<match::QuillanOnlineMatch>()->sceneObject());
        Step();
    }
}

}  // namespace
}  // namespace kvr::playmat
