/*
 * Passes the turn back and forth in a joined edition match and counts the game listings that reach
 * the test's service. The same four turn changes are made twice: in the live match they must cause
 * no listing, and once the session's game properties are emptied they must cause one. Each change
 * goes through the entities and the update manager, so the observer in the scene learns of it as
 * it would in play.
 */
#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "data/attributes/rv_attributes.h"
#include "data/updates/update_manager.h"
#include "engine/assets/scenes.h"
#include "match/entities/entities_provider.h"
#include "net/account/account_provider.h"
#include "playmat/timers/async_match_turn_observer.h"
#include "support/playmat/edition/edition_playmat_test.h"

namespace kvr::testing {
namespace {

class EditionTurnWatch : public EditionPlaymatTest {
protected:
    // Builds the new value in a scratch attribute set, writes it to the playmat entity and then
    // hands that entity to the update manager, with two steps for the change to arrive. A failed
    // assertion in here ends this helper but not the test that called it.
    void turnOf(const std::optional<core::AccountID>& player) {
        const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(
            core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities());
        ASSERT_TRUE(entities && entities->Playmat);
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::CurrentTurnPlayer)->SetValue(player);
        entities->ModifyAttribute(entities->Playmat->EntityID,
                                  *attributes.GetAttribute(data::RVAttributes::CurrentTurnPlayer));
        core::Finder::FindOrThrow<data::UpdateManager>()->Add(*entities->Playmat);
        Step(2);
    }
    std::size_t gameListings() const {
        std::size_t count = 0;
        for (const ReceivedRequest& request : service.Requests())
            count += request.target.find("/getgames?") != std::string::npos;
        return count;
    }
};

TEST_F(EditionTurnWatch, TheMatchScreenLooksForTheAccountsOtherGamesOnceItsTurnPassesInACasualMatchOnly) {
    // The watch takes the signed-in account as the match screen starts.
    net::AccountProvider::Find()->Initialize({.Username = "Ash", .AccountID = ash});
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(Join(game));
    const auto observers = engine::Scenes::FindComponents<playmat::AsyncMatchTurnObserver>();
    ASSERT_EQ(observers.size(), 1U) << "the match screen watches whose turn it is";
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(
        core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities());
    ASSERT_TRUE(observers[0]->parent && observers[0]->parent->data);
    EXPECT_EQ(observers[0]->parent->data, entities->Playmat) << "below the view of the playmat";

    const core::AccountID other = core::AccountID::New();
    // Taken after the join, so listings requested while the match was starting do not count.
    const std::size_t before = gameListings();
    // The turn leaves the signed-in account twice in this row, which gives the watch two occasions
    // to ask.
    for (const core::AccountID& player : {ash, other, ash, other}) turnOf(player);
    EXPECT_EQ(gameListings(), before) << "a live match asks nothing";

    // The same match, played one turn at a time.
    provider->Match->GameSession->GameProperties.clear();
    for (const core::AccountID& player : {ash, other, ash, other}) turnOf(player);
    // The request may reach the service some steps after the turn has passed, so the count is
    // waited for and not read at once.
    EXPECT_TRUE(PlayUntil([&] { return gameListings() == before + 1; }, 5));
}

}  // namespace
}  // namespace kvr::testing
