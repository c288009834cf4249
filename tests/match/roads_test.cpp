#include <gmock/gmock.h>

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "core/services/finder.h"
#include "engine/types/type_registry.h"
#include "match/consumer/game_message_queue.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "match/register_types.h"
#include "match/roads/command_parser.h"
#include "match/roads/match_found_commands.h"
#include "match/roads/pbm_notifications.h"
#include "net/notifications/notifications.h"
#include "net/records/entity_messages.h"
#include "net/session/session_provider.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

/// Counts the matches started.
struct Progress : IProgressionHook {
    void MatchStarted() override { ++started; }
    std::optional<int> CurrentLevel() override { return std::nullopt; }
    int started = 0;
};

/// The menus, and a match scene, with the objects that outlive scene loads: the match model, the game's message queue
/// and the command parser.
class Roads : public AppTest {
protected:
    Roads() {
        match::RegisterTypes();
        // The name must match the "sceneName" that found() puts in its options, since that is the
        // scene a found match loads.
        WriteAsset("scenes/Playmat.json", R"({"children": [{"use": "templates/pools"}, {"name": "Board"}]})");
        Launch();
        MenuNavigation::SetProgression(progress);
        const engine::Ref<engine::SceneObject> keeper = NewObject("Keeper");
        // Entering a match replaces the scene. Without this the three components would go with the
        // menus, while the tests go on reading them from inside Playmat.
        keeper->KeepAcrossScenes();
        model = keeper->AddComponent<MatchModel>();
        queue = keeper->AddComponent<SimpleGameMessageQueue>();
        parser = keeper->AddComponent<CommandParser>();
        Step();
        session = core::Finder::FindOrThrow<net::SessionProvider>();
    }

    // No "GameType" is given, and such a match is expected to be entered as PBM. A test that wants
    // another type adds the option to the message before dispatching it.
    std::shared_ptr<net::MatchFound> found(const core::GameID& game) const {
        auto message = std::make_shared<net::MatchFound>();
        message->GameID = game;
        message->GameOptions = {{"sceneName", "Playmat"}};
        return message;
    }

    // An optional without a value equals no name, so a wait on this stays false until the scene
    // model holds one.
    std::optional<std::string> scene() const {
        return core::Finder::FindOrThrow<app::SceneChangeModel>()->CurrentScene;
    }

    // Member initialisers run before the constructor's body, so the hook exists by the time
    // SetProgression is handed it.
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    engine::Ref<MatchModel> model;
    engine::Ref<SimpleGameMessageQueue> queue;
    engine::Ref<CommandParser> parser;
    engine::Ref<net::SessionProvider> session;
    core::GameID game = core::GameID::New();
};

TEST_F(Roads, AFoundMatchIsEnteredOnceAndItsQueueObservesIt) {
    session->DispatchOfflineMessage(found(game));
    // The second comes while the first is being entered.
    session->DispatchOfflineMessage(found(core::GameID::New()));
    // The flag is clear before anything starts, so it proves nothing alone. Together with the
    // scene's name it shows that the entering has ended.
    ASSERT_TRUE(StepUntil([&] { return scene() == "Playmat" && !model->EnteringMatch; }));
    EXPECT_EQ(model->GameID, game);
    EXPECT_EQ(model->MatchType, net::MatchType::PBM);
    EXPECT_EQ(progress->started, 1);
    EXPECT_FALSE(model->ExpectingRejoin);

    // Nor is one entered while the model says that a match is being entered.
    model->EnteringMatch = true;
    session->DispatchOfflineMessage(found(core::GameID::New()));
    // The steps give a wrongly started match time to show itself. Checked straight after the
    // dispatch, an unchanged count would prove little.
    Step(3);
    EXPECT_EQ(model->GameID, game);
    EXPECT_EQ(progress->started, 1);
}

TEST_F(Roads, TheMatchOnShowIsEnteredAgainFromTheMatchButNotFromTheMenus) {
    auto friendly = found(game);
    friendly->GameOptions.insert_or_assign("GameType", "FriendChallenge");
    session->DispatchOfflineMessage(friendly);
    ASSERT_TRUE(StepUntil([&] { return scene() == "Playmat" && !model->EnteringMatch; }));
    EXPECT_EQ(model->MatchType, net::MatchType::Friend);
    session->DispatchOfflineMessage(found(game));
    // The scene is Playmat already and the flag may still be clear, so the wait has to be for the
    // count to go from 1 to 2.
    ASSERT_TRUE(StepUntil([&] { return progress->started == 2 && !model->EnteringMatch; }));

    ASSERT_TRUE(RunToEnd(std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)));
    // The same game that was let in again from the match is now turned away: the count stays at 2
    // and the menus stay on show.
    session->DispatchOfflineMessage(found(game));
    Step(5);
    EXPECT_EQ(progress->started, 2);
    EXPECT_EQ(scene(), app::SceneNames::Menus);
}

TEST_F(Roads, GameMessagesOfTheObservedGameAreQueuedButNotThatThePlayerIsStillIn) {
    // No match is entered in this test, so the queue is told by hand which game to observe.
    queue->Observe(game);
    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->gameID = game;
    introduced->EntityName = "first";
    auto still = std::make_shared<net::PlayerStillInGame>();
    still->gameID = game;
    auto other = std::make_shared<net::EntityIntroduced>();
    other->gameID = core::GameID::New();
    session->DispatchOfflineMessage(introduced);
    session->DispatchOfflineMessage(still);
    session->DispatchOfflineMessage(other);
    ASSERT_EQ(queue->Count(), 1);
    // A count of 1 doesn't tell which of the three messages was kept. The class and the name
    // "first" do.
    const auto queued = std::dynamic_pointer_cast<net::EntityIntroduced>(queue->Queue().front());
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->EntityName, "first");

    // A game message without its game is the server's fault: logged, and the parser goes on.
    session->DispatchOfflineMessage(std::make_shared<net::EntityIntroduced>());
    EXPECT_EQ(Logged::Take("GameID is null"), 1);
    // The very same message is taken a second time, which makes 2: the queue doesn't drop repeats.
    session->DispatchOfflineMessage(introduced);
    EXPECT_EQ(queue->Count(), 2);
}

TEST_F(Roads, APlayByMailMatchIsEnteredUnlessItIsOnShow) {
    net::PBMMatchFound announced;
    announced.GameID = game;
    // The command is run directly, without the session or the parser. The second run also reaches
    // its end but starts nothing, so the count stays at 1.
    ASSERT_TRUE(RunToEnd(PBMMatchFoundCommand::FromMessage(announced)));
    EXPECT_EQ(scene(), app::SceneNames::Playmat);
    EXPECT_EQ(model->GameID, game);
    EXPECT_EQ(progress->started, 1);
    ASSERT_TRUE(RunToEnd(PBMMatchFoundCommand::FromMessage(announced)));
    EXPECT_EQ(progress->started, 1);
}

/// A list of notifications that acknowledging empties of that notification.
struct NoticeList : net::INotificationsSource {
    bool Initialized() const override { return true; }
    void Request() override {}
    std::uint64_t Version() override { return version; }
    // This hands out the list itself and not a copy, so an acknowledgement shows at once to
    // whoever holds the reference.
    const std::vector<net::NotificationPtr>& All() const override { return all; }
    // Keeps the notices in the order they were acknowledged, which the test compares. Each call
    // also raises the version, so two of them take it from 1 to 3.
    void Acknowledge(const net::NotificationPtr& notice) override {
        acknowledged.push_back(notice);
        std::erase(all, notice);
        ++version;
    }
    void AcknowledgeAll() override { all.clear(); }

    std::vector<net::NotificationPtr> all;
    std::vector<net::NotificationPtr> acknowledged;
    std::uint64_t version = 1;
};

/// Counts the ends it was told of.
class CountingNotifications : public PBMNotifications {
public:
    static void Describe(engine::Type<CountingNotifications>& type) { type.Base<PBMNotifications>(); }
    int ended = 0;

protected:
    void DisplayGameEnded(const net::IPBMGameEnded&) override { ++ended; }
};

TEST_F(Roads, TheNotificationsOfTheGameBeingPlayedAreAcknowledgedAndNoOthers) {
    engine::Types::Register<CountingNotifications>();
    const auto list = std::make_shared<NoticeList>();
    engine::Ref<net::Notifications> notifications = core::Finder::TryFind<net::Notifications>();
    if (!notifications) notifications = Add<net::Notifications>();
    notifications->SetSource(list);
    model->ConfigureMatch(game, net::MatchType::PBM);
    const core::GameID other = core::GameID::New();
    // Builds the notice's JSON text, with the game's id inside "value", as in
    // {"name":"PBMTurnReady","value":{"gameID":"..."}}.
    const auto notice = [](const std::string& name, const core::GameID& id) {
        return std::make_shared<net::Notification>(
            core::NotificationID::New(), std::nullopt,
            R"({"name":")" + name + R"(","value":{"gameID":")" + id.ToString() + R"("}})");
    };
    const auto turn = notice("PBMTurnReady", game), end = notice("PBMGameEnded", game),
               otherTurn = notice("PBMTurnReady", other), otherEnd = notice("PBMGameEnded", other),
               found = notice("PBMMatchFound", game);
    // Of these five only turn and end are to be acknowledged. The other game's two differ by id,
    // and found has the right id but another name, so both parts count.
    list->all = {otherTurn, turn, otherEnd, found, end};
    const auto watcher = Add<CountingNotifications>();
    Step(2);
    EXPECT_THAT(list->acknowledged, ElementsAre(turn, end));
    EXPECT_EQ(watcher->ended, 1);
    Step(2);
    EXPECT_EQ(list->acknowledged.size(), 2) << "nothing changed since";
}

/// A message and the command the table makes of it.
struct Poked : net::NetworkMessageEvent {
    static void Describe(engine::Type<Poked>& type) { type.Base<net::NetworkMessageEvent>(); }
};
struct PokedHarder : Poked {
    static void Describe(engine::Type<PokedHarder>& type) { type.Base<Poked>(); }
};

class Poke : public commands::Command {
public:
    // Counts when the table makes the command, not when it runs, so the count doesn't depend on
    // any stepping.
    static std::shared_ptr<Poke> FromMessage(const Poked&) {
        ++made;
        return std::make_shared<Poke>();
    }
    // Being static, the count outlives a test, so the test sets it to 0 before dispatching.
    static inline int made = 0;

private:
    // The co_return makes this a coroutine that ends at once. An empty body would return no
    // Routine at all.
    engine::Routine execute() override { co_return; }
};

TEST_F(Roads, TheTableMakesCommandsForExactClassesOnly) {
    engine::Types::Register<Poked, PokedHarder>();
    CommandParser::Register<Poked, Poke>();
    Poke::made = 0;
    session->DispatchOfflineMessage(std::make_shared<Poked>());
    // PokedHarder is also a Poked, so a lookup that accepted base classes would make a second
    // command. The count of 1 shows that it makes none.
    session->DispatchOfflineMessage(std::make_shared<PokedHarder>());
    EXPECT_EQ(Poke::made, 1);
    EXPECT_TRUE(CommandParser::Make(net::MatchQueueEntered()));
}

}  // namespace
}  // namespace kvr::match
