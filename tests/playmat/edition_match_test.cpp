#include "boardview/containers/container_view.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "engine/random/random.h"
#include "match/entities/entities_provider.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"
#include "support/playmat/edition/edition_playmat_test.h"

namespace kvr::testing {
namespace {

/// The seeded player of seat 0: it hears the offers that the server sends to Ash and answers each over the client's
/// own connection.
struct SeededPlayer {
    SeededPlayer(EditionPlaymatTest& test, EditionGameHost& host, int seed)
        : seat(host.match, test.ash, seed), provider(test.provider) {
        seat.answerSink = [this](const net::Payload& answer) { waiting.push_back(answer); };
        test.server->onSent = [this](const core::AccountID& account, const std::string& body) {
            if (const auto message = net::JSON::Deserialize(body).As<net::SequenceMessage>())
                seat.Hear(account, message);
        };
    }

    void Answer() {
        if (!provider->Match) return;
        for (const net::Payload& answer : waiting) provider->Match->Write(answer);
        waiting.clear();
    }

    ScriptedSeat seat;
    engine::Ref<EditionMatchProvider> provider;
    std::vector<net::Payload> waiting;
};

/// Each pile of the board against the mirror: the pile's view holds a view of each child of its entity, in order.
std::vector<std::string> boardDisagreements() {
    std::vector<std::string> found;
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
    const auto views = core::Finder::FindOrThrow<boardview::ViewManager>();
    std::vector<data::EntityPtr> piles{entities->GetPlaymatPile("MarketRow"), entities->GetPlaymatPile("MarketDeck")};
    for (const data::EntityPtr& player : entities->Players) {
        for (const data::EntityPtr& pile : player->Children()) piles.push_back(pile);
    }
    for (const data::EntityPtr& pile : piles) {
        const std::string name = pile->GetPath();
        if (!views->HasContainerViewFor(pile->EntityID)) {
            found.push_back(name + " has no view");
            continue;
        }
        const auto container = views->ViewFor(pile->EntityID).As<boardview::ContainerView>();
        std::vector<core::EntityID> shown, held;
        for (const auto& unit : container->Views())
            shown.push_back(unit->data ? unit->data->EntityID : core::EntityID());
        for (const data::EntityPtr& card : pile->Children()) held.push_back(card->EntityID);
        if (shown == held) continue;
        std::string line = name + " shows";
        for (const core::EntityID& id : shown) line += " " + id.ToString().substr(0, 4);
        line += " but holds";
        for (const core::EntityID& id : held) line += " " + id.ToString().substr(0, 4);
        found.push_back(line);
    }
    return found;
}

class EditionMatch : public EditionPlaymatTest, public ::testing::WithParamInterface<int> {
public:
    EditionMatch() : EditionPlaymatTest(GetParam()) {}
};

TEST_P(EditionMatch, TheBoardShowsTheMirrorWhichEqualsTheServersStateAfterEveryElementToTheEnd) {
    const int seed = GetParam();
    const EditionGame game = StartGame(4);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    EditionGameHost& host = *server->HostOf(game.id);
    SeededPlayer player(*this, host, seed);
    EditionMirrorCheck check(host, ash);
    ASSERT_TRUE(Join(game, [&] { check.Follow(); }));
    ASSERT_TRUE(PlayUntil(
        [&] {
            check.Follow();
            player.Answer();
            return model->MatchEnd->Ready() && Still();
        },
        600))
        << "seed " << seed;
    check.Follow();
    EXPECT_THAT(check.failures, ::testing::IsEmpty()) << "seed " << seed;
    EXPECT_EQ(check.checked, static_cast<int>(host.ElementsOf(ash).size())) << "seed " << seed;
    EXPECT_THAT(boardDisagreements(), ::testing::IsEmpty()) << "seed " << seed;
    EXPECT_EQ(Logged::Take("No unit view"), 0) << "every card has a piece that flies; seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditionMatch, ::testing::Range(1, 3));

}  // namespace
}  // namespace kvr::testing
