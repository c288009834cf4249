/*
 * Drives the challenge tracker with match events and a scripted HTTP service, and checks which
 * challenges are active, what a match gains them, and how gains are stored, posted, read back and
 * merged. A match runs as MatchStarted, then events that raise TurnProgress, then
 * SaveProgressEvent, which commits the gain; a sync posts what the service has not yet accepted,
 * and an accepted post moves LastSyncedProgress up to Progress. The cases work on six challenges
 * with ids 1 to 6. Stored progress lies in the player preferences under the account's id, so cases
 * that run in a loop clear it between rounds. The last test covers the scene object chosen by the
 * selected tray.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/player_prefs.h"
#include "core/text/strings.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/rv_attributes.h"
#include "match/model/match_model.h"
#include "menus/progress/challenge_achievements.h"
#include "menus/progress/challenge_definitions.h"
#include "menus/progress/challenges.h"
#include "menus/progress/instantiate_by_level.h"
#include "menus/progress/level_util.h"
#include "net/account/account_provider.h"
#include "online/platform/platform_provider.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"
#include "support/online/platform_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;

const core::AccountID ada("00000000-0000-0000-0000-00000000000a");
const core::GameID game("00000000-0000-0000-0000-000000000001");

// Compares names in lower case, as HTTP header names ignore case, and counts repeats. A plain Find
// could not show that a header had been sent twice.
int headerCount(const ReceivedRequest& request, std::string_view name) {
    return static_cast<int>(std::ranges::count_if(request.headers, [&](const engine::HttpHeaders::Field& field) {
        return core::Strings::ToLower(field.first) == core::Strings::ToLower(std::string(name));
    }));
}

/// The challenge service: each exchange answers in turn from `answers`, the last one for the rest.
HttpServer::Responder service(std::vector<HttpAnswer> answers) {
    // The count sits behind a shared pointer so that copies of the lambda continue one sequence
    // instead of each starting over. It is atomic, so calls from different threads take different
    // answers. `answers` must not be empty, because the index is capped at size() - 1: with two
    // answers, calls 0, 1, 2 and 3 get answers 0, 1, 1 and 1.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    return [answers = std::move(answers), next](const ReceivedRequest&) {
        const std::size_t at = (*next)++;
        return answers[std::min(at, answers.size() - 1)];
    };
}

// Starts the menus with one signed platform token, a match model and the tracker. Tests that need
// an account call SwitchAccount themselves, and the server of a test must outlive the requests
// that the tracker sends to it.
class GameChallenges : public MenusTest {
protected:
    void Launch(const std::string& url) {
        LaunchMenus("ChallengeURL = " + url);
        core::ClientVersion::SetClient("plon");
        online::PlatformProvider::SetToken(AdaToken());
        model = Add<match::MatchModel>();
        // Solo is a type that scores. With Tutorial or PassAndPlay the events below would gain
        // nothing.
        model->MatchType = net::MatchType::Solo;
        tracker = Add<EditionChallenges>();
    }
    // The address ends in a slash because the client appends "progress?client=plon" directly to
    // it, which gives the target /prod/challenge/v1/progress?client=plon.
    void Launch(const HttpServer& server) { Launch(server.Url("/prod/challenge/v1/")); }

    std::int32_t ProgressOf(std::int32_t id) { return tracker->Find(id)->Progress(); }
    std::int32_t SyncedOf(std::int32_t id) { return tracker->Find(id)->LastSyncedProgress(); }
    // Gives the ids in the tracker's own order, so tests can use ElementsAre to check the order as
    // well as the choice.
    std::vector<std::int32_t> Active() {
        std::vector<std::int32_t> ids;
        for (const auto& definition : tracker->ActiveChallenges()) ids.push_back(definition->ChallengeID());
        return ids;
    }
    /// A won match of 70 points, committed.
    void WinAMatch() {
        // The same game id serves for repeated wins, and a second win still counts. With challenge
        // 1 active the match gains it 1; once that is marked as shown, the next win gains
        // challenge 2 its 2 points of progress, since 70 reaches the 60 it asks for.
        tracker->MatchStarted(game);
        GameFinished(true, 70).Fire();
        SaveProgressEvent().Fire();
    }
    // Runs the read as the login does and waits for the command to end. True means that it
    // completed, not that something was loaded: refused, broken and unanswered reads complete too,
    // so callers must check the progress themselves.
    bool Read() {
        const auto read = tracker->ReadProgressFromServer("plon");
        commands::CommandUtil::Execute(read);
        return WaitFor([&] { return read->Completed(); });
    }

    engine::Ref<match::MatchModel> model;
    engine::Ref<EditionChallenges> tracker;
};

// The table pairs an event with a challenge and the TurnProgress it should leave there. It covers
// the edges: 60 points count and 59 do not, a loss with 90 points gains nothing, a capture counts
// for ada's account but not for another, and of the campaign scenarios Harbour counts, when won.
TEST_F(GameChallenges, EachKindOfChallengeCountsItsOwnEventsAndTutorialsCountNothing) {
    Launch("https://challenges.invalid/");
    // The capture challenge compares the event's account with the signed-in one, so ada must be
    // signed in before the events fire.
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = ada});
    const core::AccountID other("00000000-0000-0000-0000-00000000000c");
    const struct {
        std::function<void()> fire;
        std::int32_t id;
        std::int32_t gained;
    } cases[] = {
        {[] { GameFinished(true, 10).Fire(); }, 1, 1},
        {[] { GameFinished(false, 90).Fire(); }, 1, 0},
        {[] { GameFinished(true, 60).Fire(); }, 2, 2},
        {[] { GameFinished(true, 59).Fire(); }, 2, 0},
        {[] { GameFinished(false, 90).Fire(); }, 2, 0},
        {[] { GeneralEvent("captured", ada).Fire(); }, 3, 1},
        {[&] { GeneralEvent("captured", other).Fire(); }, 3, 0},
        {[] { GeneralEvent("traded", ada).Fire(); }, 3, 0},
        {[] { CampaignGameFinishedEvent(true, "Harbour").Fire(); }, 4, 2},
        {[] { CampaignGameFinishedEvent(false, "Harbour").Fire(); }, 4, 0},
        {[] { CampaignGameFinishedEvent(true, "Reef").Fire(); }, 4, 0},
    };
    for (const auto& each : cases) {
        // The second "Special" is active once the first is shown complete.
        tracker->Find(1)->Load(each.id == 2 ? 1 : 0, each.id == 2 ? 1 : 0, 0);
        // Nothing is saved between cases, so starting a match has to clear the gain of the one
        // before. The win with 60 points leaves 2 on challenge 2, and the next case, with 59,
        // expects 0 there.
        tracker->MatchStarted(game);
        each.fire();
        EXPECT_EQ(tracker->Find(each.id)->TurnProgress, each.gained) << "challenge " << each.id;
    }
    // The text form writes booleans as True and False with a capital. For the capture, the flag
    // printed is True with ada signed in.
    EXPECT_EQ(GameFinished(true, 7).ToString(), "GameFinished(True,7)");
    EXPECT_EQ(GeneralEvent("captured", ada).ToString(), "GeneralEvent(captured,True)");

    const struct {
        net::MatchType type;
        bool scores;
    } types[] = {{net::MatchType::Tutorial, false},
                 {net::MatchType::PassAndPlay, false},
                 {net::MatchType::Solo, true},
                 {net::MatchType::Friend, true},
                 {net::MatchType::PBM, true}};
    // Puts challenge 1 back among the active ones, where the cases above may have left it replaced
    // by challenge 2.
    tracker->Find(1)->Load(0, 0, 0);
    for (const auto& each : types) {
        model->MatchType = each.type;
        tracker->MatchStarted(game);
        // A win with 0 points is enough for challenge 1, so the match type alone decides between a
        // gain of 1 and none.
        GameFinished(true, 0).Fire();
        EXPECT_EQ(tracker->Find(1)->TurnProgress, each.scores ? 1 : 0) << static_cast<int>(each.type);
    }
}

// These challenges gain at the end of the match rather than with the event. Two exchanged cards in
// one match still make a gain of 1, and nothing is added when a redraw joins the exchange in the
// second match.
TEST_F(GameChallenges, ComplexChallengesCountTheirEventAtTheEndOfTheMatch) {
    Launch("https://challenges.invalid/");
    // Completed and shown, these three give up their places, and 2, 5 and 6 become active. Without
    // this, 5 and 6 would not be followed during the match.
    for (const std::int32_t id : {1, 3, 4}) tracker->Find(id)->Load(2, 2, 0);
    ASSERT_THAT(Active(), ElementsAre(2, 5, 6));
    tracker->MatchStarted(game);
    YouExchangedCard().Fire();
    YouExchangedCard().Fire();
    MatchEndedEvent().Fire();
    SaveProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(5), 1);
    EXPECT_EQ(ProgressOf(6), 1);

    // A second match under another id. Both challenges already stand at 1 and must still stand
    // there after the save.
    tracker->MatchStarted(core::GameID("00000000-0000-0000-0000-000000000002"));
    YouExchangedCard().Fire();
    RedrawStarted(3).Fire();
    MatchEndedEvent().Fire();
    SaveProgressEvent().Fire();
    EXPECT_EQ(ProgressOf(5), 1);
    EXPECT_EQ(ProgressOf(6), 1);
    EXPECT_EQ(tracker->Find(5)->Icon(), "ChallengeIcons/trader");
    // The texts are set long after the tracker was made, so names have to be looked up when asked
    // for. The number in the text comes from the challenge: 1 game for the first, 60 points for
    // the second.
    core::L::Localizer().SetPairs({{"challenges.win", "Win {0} game"}, {"challenges.points", "Win with {0} points"}});
    EXPECT_EQ(tracker->Find(1)->Name(), "Win 1 game");
    EXPECT_EQ(tracker->Find(1)->Icon(), "icons/win");
    EXPECT_EQ(tracker->Find(2)->Name(), "Win with 60 points");
    EXPECT_EQ(tracker->Find(5)->Name(), "Trader");
    EXPECT_EQ(tracker->Find(4)->Name(), "Harbour");
}

// Load takes the progress, the progress already shown to the player and the progress the service
// has accepted. A challenge keeps its place while its completion is unshown: (1, 0, 0) leaves
// challenge 1 active, and (1, 1, 0) hands its place to challenge 2.
TEST_F(GameChallenges, ThreeAreActiveOfWhichTheFirstSpecialNotYetShown) {
    Launch("https://challenges.invalid/");
    EXPECT_THAT(Active(), ElementsAre(1, 3, 4));
    tracker->Find(1)->Load(1, 1, 0);
    EXPECT_THAT(Active(), ElementsAre(2, 3, 4));

    // Five unshown completions wait to be counted up; a sixth means they came from another device.
    for (std::int32_t id = 2; id <= 6; ++id) tracker->Find(id)->Load(2, 0, 0);
    // Challenge 1 joins 2 to 5 as completed but unshown, and 6 goes back to 0, which makes exactly
    // five.
    tracker->Find(1)->Load(1, 0, 0);
    tracker->Find(6)->Load(0, 0, 0);
    EXPECT_FALSE(tracker->SwitchedDevices());
    EXPECT_THAT(Active(), ElementsAre(1, 3, 4));
    // The sixth unshown completion crosses the limit. The list of active challenges then becomes
    // empty, while the count of completed ones reaches 6.
    tracker->Find(6)->Load(1, 0, 0);
    EXPECT_TRUE(tracker->SwitchedDevices());
    EXPECT_THAT(Active(), IsEmpty());
    EXPECT_EQ(tracker->CompletedChallenges(), 6);
}

// The service refuses the first post and accepts the second. The refused gains must stay unsynced
// and go out again in full, so both bodies are identical.
TEST_F(GameChallenges, ASyncPostsTheGainsAndTheTrayAndIsCreditedOnlyWhenAccepted) {
    const HttpServer server(service({{.status = 500}, {.body = "{}"}}), Tls());
    Launch(server);
    tracker->SwitchAccount(ada);
    app::Prefs::SetLastAccountInt("SelectedTray", 4);
    // The first win completes challenge 1. Marking it as shown frees its place, so the second win
    // goes to challenge 2, and the post carries 1 for key 1 and 2 for key 2.
    WinAMatch();
    tracker->Find(1)->MarkProgressAsChecked();
    tracker->SaveProgress();
    WinAMatch();

    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    // The server records a request before the client has handled the answer, so a few steps pass
    // before checking that the refusal credited nothing.
    Step(3);
    EXPECT_EQ(SyncedOf(1), 0);
    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return SyncedOf(1) == 1; }));
    EXPECT_EQ(SyncedOf(2), 2);
    // Challenge 3 had no gain. It stays out of the posted list and its synced progress does not
    // move.
    EXPECT_EQ(SyncedOf(3), 0);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    for (const ReceivedRequest& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/prod/challenge/v1/progress?client=plon");
        // The level is the selected tray, 4 here. Tests that store no tray see -1 in its place.
        EXPECT_EQ(request.body, R"({"progress":[{"key":1,"value":1},{"key":2,"value":2}],"level":4})");
        EXPECT_EQ(request.headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());
        EXPECT_EQ(headerCount(request, "Content-Type"), 1);
        EXPECT_EQ(request.headers.Find("Content-Type"), "application/json");
    }
    EXPECT_EQ(Logged::Take("did not take the progress"), 1);

    // Signed out, the gains still go, with an empty token.
    online::PlatformProvider::SetToken(nullptr);
    // A fresh gain on challenge 3 gives this sync something to send, as challenges 1 and 2 were
    // credited by the accepted post.
    tracker->Find(3)->Load(1, 0, 0);
    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 3; }));
    EXPECT_EQ(server.Requests()[2].headers.Find("kvr_platform_token"), "");
}

// An achievement needs its challenge to be both complete and shown. Challenge 6 is synced first
// while unshown, which unlocks nothing; challenge 1 is shown but has no achievement of its own.
TEST_F(GameChallenges, ASyncUnlocksTheAchievementsOfShownSteamAchievementChallenges) {
    const HttpServer server(HttpAnswer{.body = "{}"}, Tls());
    Launch(server);
    const auto social = Add<app::PlatformSocialProvider>();
    social->Reinitialize();
    Step(2);
    tracker->Find(1)->Load(1, 1, 0);
    tracker->Find(6)->Load(1, 0, 0);
    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return SyncedOf(6) == 1; }));
    EXPECT_THAT(device->phone.achievements, IsEmpty());

    // The progress of 6 is already accepted, so this second sync has no new gain on it. The
    // achievement must be unlocked all the same, now that the completion has been shown.
    tracker->Find(6)->MarkProgressAsChecked();
    tracker->TryToSyncProgressWithServer();
    Step(3);
    EXPECT_THAT(device->phone.achievements, ElementsAre(Pair("calm", 100)));
}

// With no gains a sync sends something just when the tray differs from the level in the account's
// attributes. Tray 3 against level 3 is silent; tray 3 against level 2 posts an empty list with
// level 3.
TEST_F(GameChallenges, WithNothingGainedTheTrayGoesAloneWhenTheAccountHoldsAnotherLevel) {
    const HttpServer server(HttpAnswer{.body = "{}"}, Tls());
    Launch(server);
    tracker->SwitchAccount(ada);
    app::Prefs::SetLastAccountInt("SelectedTray", 3);
    // The account's level travels as an attribute, so the definitions are set up before signInAt
    // fills one in.
    data::AttributeDefinitions::Initialize(
        std::make_shared<data::AttributeTable>(std::vector(1, data::RVAttributes::DefinitionsList())));
    const auto signInAt = [](std::int32_t level) {
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::Level)->SetValue(level);
        net::AccountProvider::Find()->Initialize(
            {.Username = "ada", .AccountID = ada, .Attributes = data::SerializableAttributes(attributes)});
    };
    signInAt(3);
    // This sync must send nothing. The proof comes below: after the next sync the server has seen
    // one request, and it holds the gain of challenge 1.
    tracker->TryToSyncProgressWithServer();
    tracker->Find(1)->Load(1, 0, 0);
    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return SyncedOf(1) == 1; }));
    ASSERT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(server.Requests()[0].body, R"({"progress":[{"key":1,"value":1}],"level":3})");

    // Signing in again with level 2 changes nothing but the account's side of the comparison,
    // which is enough for the tray to go alone.
    signInAt(2);
    tracker->TryToSyncProgressWithServer();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    EXPECT_EQ(server.Requests()[1].body, R"({"progress":[],"level":3})");
}

TEST_F(GameChallenges, ADeveloperCompletesEveryChallengeBeforeOneAfterResettingTheService) {
    // The reset is taken and the synchronisation after it refused.
    const HttpServer server(service({{.body = "{}"}, {.status = 500}}), Tls());
    Launch(server);
    // Progress on a challenge behind the target shows that the reset reaches it too: challenge 5
    // goes from 1 back to 0.
    tracker->Find(5)->Load(1, 1, 1);
    // Two posts follow in order, first zeros for the six challenges, then the completions.
    // Challenges 1 to 3 are raised to their full 1, 2 and 2 and count as shown, so 4, 5 and 6
    // become active.
    tracker->CheatChallengeToActive(4);
    std::vector<std::int32_t> progress;
    for (std::int32_t id = 1; id <= 6; ++id) progress.push_back(ProgressOf(id));
    EXPECT_THAT(progress, ElementsAre(1, 2, 2, 0, 0, 0));
    EXPECT_THAT(Active(), ElementsAre(4, 5, 6));
    // Waiting for the logged refusal makes sure that the second exchange is over before the synced
    // progress is checked. The local completions stay although the service took none of them.
    ASSERT_TRUE(WaitFor([&] { return Logged::Take("did not take the progress") == 1; }));
    EXPECT_EQ(SyncedOf(3), 0);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].body, R"({"progress":[{"key":1,"value":0},{"key":2,"value":0},{"key":3,"value":0},)"
                                R"({"key":4,"value":0},{"key":5,"value":0},{"key":6,"value":0}],"level":-1})");
    EXPECT_EQ(requests[1].body,
              R"({"progress":[{"key":1,"value":1},{"key":2,"value":2},{"key":3,"value":2}],"level":-1})");
}

// Unlike the sync of gains, which also goes with an empty token, the reset of the service is not
// sent when there is no token.
TEST_F(GameChallenges, TheServerResetPostsZerosOnlyWithAToken) {
    const HttpServer server(HttpAnswer{.body = "{}"}, Tls());
    Launch(server);
    app::Prefs::SetLastAccountInt("SelectedTray", 2);
    online::PlatformProvider::SetToken(nullptr);
    tracker->CheatResetChallenges();
    // Nothing went out: the exchange with the service is free at once.
    EXPECT_TRUE(Start(OfflineChallenges::WaitForExchange())->IsDone());
    // Gives a request the time to show up, so that the empty list below means something.
    Step(5);
    EXPECT_THAT(server.Requests(), IsEmpty());

    online::PlatformProvider::SetToken(AdaToken());
    tracker->CheatResetChallenges();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    EXPECT_EQ(server.Requests().front().body,
              R"({"progress":[{"key":1,"value":0},{"key":2,"value":0},{"key":3,"value":0},)"
              R"({"key":4,"value":0},{"key":5,"value":0},{"key":6,"value":0}],"level":2})");
}

// The service answers the read first and the sync after it. Challenge 4 has progress that the
// service lacks, so in each case a post with key 4 and value 2 has to follow, whether or not the
// read brought anything.
TEST_F(GameChallenges, TheLoginsReadMergesWhatTheServiceHoldsAndThenSyncs) {
    const std::string answer = R"({"progress":[{"key":1,"value":1},{"key":3,"value":2}],"level":0})";
    // Only an answer of 200 is read; any other status loads none, and the progress is synchronised all the same.
    const struct {
        int status;
        std::int32_t first;
        std::int32_t third;
    } cases[] = {{200, 1, 2}, {201, 0, 0}, {404, 0, 0}, {500, 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        const HttpServer server(service({{.status = each.status, .body = answer}, {.body = "{}"}}), Tls());
        Launch(server);
        tracker->SwitchAccount(ada);
        tracker->Find(4)->Load(2, 0, 0);
        // Stores the gain under ada's key before the read, so that loading the stored progress
        // does not lose it.
        tracker->SaveProgress();
        ASSERT_TRUE(Read());
        ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
        ASSERT_TRUE(WaitFor([&] { return SyncedOf(4) == 2; }));

        const auto requests = server.Requests();
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, "/prod/challenge/v1/progress?client=plon");
        EXPECT_EQ(requests[0].headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());
        // What the service holds is not sent back to it.
        EXPECT_EQ(requests[1].body, R"({"progress":[{"key":4,"value":2}],"level":-1})");
        EXPECT_EQ(ProgressOf(1), each.first);
        // Progress taken over from the service counts as synced at once. That is why the post
        // leaves out challenges 1 and 3 after a 200.
        EXPECT_EQ(SyncedOf(1), each.first);
        EXPECT_EQ(ProgressOf(3), each.third);
        // The next round has a server with a new address and needs a fresh launch. The preferences
        // are cleared as well, or the progress saved for ada would reach the next case.
        Restart();
        core::KVRPlayerPrefs::DeleteAll();
    }
}

// The connection ends two characters before the body does. Other than a 404, which counts as an
// answer and lets the sync follow, this stops after the GET: the gain of challenge 4 stays,
// unsynced.
TEST_F(GameChallenges, AReadCutShortLoadsNothingAndSyncsNothing) {
    const std::string answer = R"({"progress":[{"key":1,"value":1},{"key":3,"value":2}],"level":0})";
    const HttpServer server(service({{.body = answer, .cutAfter = answer.size() - 2}, {.body = "{}"}}), Tls());
    Launch(server);
    tracker->SwitchAccount(ada);
    tracker->Find(4)->Load(2, 0, 0);
    tracker->SaveProgress();
    ASSERT_TRUE(Read());
    Step(5);
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(ProgressOf(1), 0);
    EXPECT_EQ(ProgressOf(4), 2);
    EXPECT_EQ(SyncedOf(4), 0);
    EXPECT_EQ(Logged::Take("the challenge progress could not be read"), 1);
}

// The table gives the progress expected on challenges 1 and 3 and the number of log lines. A bad
// entry costs itself and one line, and its neighbours still load: in the list with three malformed
// entries, challenge 3 still gets its 2. A missing or null list is silent, while a list of the
// wrong type is logged once.
TEST_F(GameChallenges, BadProgressFromTheServiceIsSkippedEntryByEntry) {
    // The test thread swaps the answer while the server may be reading it, so the two share it
    // under a mutex.
    auto shared = std::make_shared<std::pair<std::mutex, HttpAnswer>>();
    const HttpServer server(
        [shared](const ReceivedRequest& request) {
            // Posts are refused, so the syncs that follow the reads cannot mark progress as
            // accepted and carry it into a later case.
            if (request.method != "GET") return HttpAnswer{.status = 500};
            const std::lock_guard lock(shared->first);
            return shared->second;
        },
        Tls());
    Launch(server);
    tracker->SwitchAccount(ada);
    // The numbers sit at the edges of a 32-bit integer: 1099511627776 is 2 to the power of 40 and
    // is skipped, 2147483647 is the largest value and is kept as it is, although challenge 3 is
    // complete at 2. A negative value and the unknown key 99 are skipped too, and a key given
    // twice, with 1 and then 2, ends at 2.
    const struct {
        HttpAnswer answer;
        std::int32_t first;
        std::int32_t third;
        int logged;
    } cases[] = {
        {{.body = "no json"}, 0, 0, 1},
        {{.body = "[1,2]"}, 0, 0, 1},
        {{.body = R"({"level":3})"}, 0, 0, 0},
        {{.body = R"({"progress":null})"}, 0, 0, 0},
        {{.body = R"({"progress":{"key":1}})"}, 0, 0, 1},
        {{.body = R"({"progress":[{"key":1},{"value":4},{"key":"1","value":2},{"key":3,"value":2}]})"}, 0, 2, 3},
        {{.body = R"({"progress":[{"key":1,"value":1099511627776},{"key":3,"value":1}]})"}, 0, 1, 1},
        {{.body = R"({"progress":[{"key":99,"value":1},{"key":3,"value":1},{"key":3,"value":2}]})"}, 0, 2, 1},
        {{.body = R"({"progress":[{"key":1,"value":-1},{"key":3,"value":2147483647}]})"}, 0, INT32_MAX, 1},
        {{.status = 404, .body = R"({"progress":[{"key":1,"value":1}]})"}, 0, 0, 0},
        {{.body = R"({"progress":[{"key":1,"value":1}]})"}, 1, 0, 0},
    };
    for (const auto& each : cases) {
        {
            const std::lock_guard lock(shared->first);
            shared->second = each.answer;
        }
        // The stored progress goes first and the tracker's own second, so that LoadProgress finds
        // nothing. Otherwise the 2 that one case leaves on challenge 3 would hide a failure in the
        // next.
        core::KVRPlayerPrefs::DeleteKey(ada.ToString() + OfflineChallenges::ProgressPrefKey);
        tracker->ResetChallenges();
        tracker->LoadProgress();
        ASSERT_TRUE(Read()) << each.answer.body;
        Step(3);
        EXPECT_EQ(ProgressOf(1), each.first) << each.answer.body;
        EXPECT_EQ(ProgressOf(3), each.third) << each.answer.body;
        // Refused posts log a line of their own, which is taken out here because it is not part of
        // the count below.
        Logged::Take("did not take the progress");
        // Two kinds of message are added up, one for an unusable answer and one for a skipped
        // entry, so the table does not tell them apart.
        EXPECT_EQ(Logged::Take("[Challenges]") + Logged::Take("skipping the service's progress"), each.logged)
            << each.answer.body;
    }
}

TEST_F(GameChallenges, AReadThatGetsNoAnswerLoadsNothingAndWithoutAnAddressOnlyTheStoredProgressLoads) {
    Launch("https://127.0.0.1:9/prod/challenge/v1/");
    tracker->SwitchAccount(ada);
    // Written after SwitchAccount, so the tracker has not seen it yet. A read that fails at the
    // connection must not bring it in either, and challenge 3 stays at 0.
    core::KVRPlayerPrefs::SetString(ada.ToString() + OfflineChallenges::ProgressPrefKey,
                                    R"({"challenges":[{"ChallengeID":3,"Progress":1}]})");
    ASSERT_TRUE(Read());
    EXPECT_EQ(ProgressOf(3), 0);
    EXPECT_EQ(Logged::Take("could not be read"), 1);

    // With the address taken away the read completes without the service and loads the stored
    // progress, which gives challenge 3 its 1.
    app::Prefs::Get().ChallengeURL.SetWithoutSave(std::string());
    ASSERT_TRUE(Read());
    EXPECT_EQ(ProgressOf(3), 1);
    // The sync still goes, to the bare path, and fails.
    ASSERT_TRUE(WaitFor([] { return Logged::Take("did not take the progress") == 1; }));
}

// The campaign sets its challenge directly instead of through match events, so it counts even with
// the Tutorial type, under which a finished game scores nothing.
TEST_F(GameChallenges, TheCampaignMarksItsScenarioWonAndShown) {
    const HttpServer server(HttpAnswer{.body = "{}"}, Tls());
    Launch(server);
    model->MatchType = net::MatchType::Tutorial;
    tracker->MatchStarted(game);
    EXPECT_FALSE(ChallengeUtil::HasCompletedChallenge("Harbour"));
    ChallengeUtil::MarkChallengeComplete("Harbour");
    EXPECT_EQ(ProgressOf(4), 2);
    EXPECT_TRUE(ChallengeUtil::HasCompletedChallenge("Harbour"));
    ASSERT_TRUE(WaitFor([&] { return SyncedOf(4) == 2; }));

    ChallengeUtil::MarkAllChallengesComplete();
    // Challenge 4 counts as shown, so 5 has moved up into its place. Marking the whole campaign
    // leaves 1 and 3 open, as they do not belong to a scenario.
    EXPECT_THAT(Active(), ElementsAre(1, 3, 5));
}

// The scenario's mark is stored at once: a refused synchronisation stores nothing, and the next start reads the
// scenario as done all the same.
TEST_F(GameChallenges, TheCampaignsMarkIsStoredEvenWhenTheServiceRefusesTheSync) {
    const HttpServer server(HttpAnswer{.status = 500}, Tls());
    Launch(server);
    tracker->SwitchAccount(ada);
    ChallengeUtil::MarkChallengeComplete("Harbour");
    ASSERT_TRUE(WaitFor([] { return Logged::Take("did not take the progress") == 1; }));
    // Reloads from the preferences in place of a new start. What comes back is the stored mark,
    // still with 0 synced, so a later sync can send it.
    tracker->LoadProgress();
    EXPECT_TRUE(ChallengeUtil::HasCompletedChallenge("Harbour"));
    EXPECT_EQ(ProgressOf(4), 2);
    EXPECT_EQ(SyncedOf(4), 0);
}

// The component makes a copy of the target listed for the tray, or of the default when the tray is
// not listed or the match is PassAndPlay. The copy exists just while the model says that the match
// is initialized.
TEST_F(GameChallenges, AMatchSceneShowsTheObjectOfTheSelectedTrayWhileAMatchIsInitialized) {
    Launch("https://challenges.invalid/");
    // Templates are inactive, and they stand outside the component, so its children are nothing
    // but the copies it made.
    const auto templateNamed = [&](const std::string& name) {
        const auto object = NewObject(name);
        object->SetActive(false);
        return object;
    };
    const auto second = templateNamed("second");
    const auto fallback = templateNamed("fallback");
    const auto shown = [&](const engine::Ref<InstantiateByLevel>& by) {
        std::vector<std::string> names;
        for (const auto& child : by->transform().Children()) names.push_back(child->sceneObject().Name());
        return names;
    };
    // The tray and the match type count as they are when the component starts, whatever comes later.
    const struct {
        int tray;
        net::MatchType type;
        net::MatchType typeOnceInitialized;
        std::string expected;
    } cases[] = {{2, net::MatchType::Solo, net::MatchType::Solo, "second"},
                 {4, net::MatchType::Solo, net::MatchType::Solo, "fallback"},
                 {2, net::MatchType::PassAndPlay, net::MatchType::PassAndPlay, "fallback"},
                 {2, net::MatchType::PassAndPlay, net::MatchType::Solo, "fallback"},
                 {2, net::MatchType::Solo, net::MatchType::PassAndPlay, "second"}};
    for (const auto& each : cases) {
        app::Prefs::SetLastAccountInt("SelectedTray", each.tray);
        model->MatchType = each.type;
        model->MatchInitialized = false;
        const auto by = Add<InstantiateByLevel>();
        by->targetList = {{.Level = 2, .Target = second}};
        by->defaultTarget = fallback;
        Step(2);
        EXPECT_THAT(shown(by), IsEmpty());
        // Swaps the tray between 2 and 4 after the component has started. A component that read
        // the tray late would show the other object and fail the case.
        app::Prefs::SetLastAccountInt("SelectedTray", each.tray == 2 ? 4 : 2);
        model->MatchType = each.typeOnceInitialized;
        model->MatchInitialized = true;
        Step(2);
        // The copy's name need only contain the template's name, which leaves room for an addition
        // to it.
        EXPECT_THAT(shown(by), ElementsAre(HasSubstr(each.expected))) << each.tray;
        // Ending the match must remove the copy again. The component itself is destroyed
        // afterwards, so that the next case starts with a new one.
        model->MatchInitialized = false;
        Step(2);
        EXPECT_THAT(shown(by), IsEmpty());
        engine::Destroy(by->sceneObject());
        Step();
    }
}

}  // namespace
}  // namespace kvr::menus
