#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>

#include "commands/runners/command_util.h"
#include "core/platform/client_version.h"
#include "core/platform/player_prefs.h"
#include "engine/base/value.h"
#include "match/model/match_model.h"
#include "menus/progress/challenge_definitions.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/progress/challenges.h"
#include "menus/progress/level_util.h"
#include "online/platform/platform_provider.h"
#include "online/platform/scoreboards.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
using engine::Value;

enum class Behaviour { Accept, Refuse, ApplyAndFail };

/// The two accounts of the test, by their tokens' account ids.
const std::string Ada = GuidText(1);
const std::string Bea = GuidText(2);

std::shared_ptr<const core::PlatformToken> TokenOf(const std::string& account) {
    if (account == Ada) return AdaToken();
    auto token = std::make_shared<core::PlatformToken>(*AdaToken());
    token->AccountID = account;
    token->Username = "bea@example.invalid";
    return token;
}

/// A challenge service that adds each posted delta to the totals of the account whose token the post carries.
struct Service {
    using Totals = std::map<std::int32_t, std::int64_t>;

    std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Totals> totals;
    Behaviour behaviour = Behaviour::Accept;
    /// While set, posts are applied and their answers wait: a client killed meanwhile never hears of them.
    bool hold = false;
    /// What was applied while the client was told that it failed, or was never told.
    std::map<std::string, Totals> unbeknown;
    int posts = 0;

    static std::string AccountOf(const ReceivedRequest& request) {
        const std::string token = request.headers.Find("kvr_platform_token").value_or("");
        return token.find(Bea) != std::string::npos ? Bea : token.find(Ada) != std::string::npos ? Ada : "";
    }

    HttpAnswer answer(const ReceivedRequest& request) {
        std::unique_lock lock(mutex);
        const std::string account = AccountOf(request);
        if (request.method == "GET") {
            std::string list;
            for (const auto& [key, value] : totals[account]) {
                list += (list.empty() ? "" : ",") +
                        ("{\"key\":" + std::to_string(key) + ",\"value\":" + std::to_string(value) + "}");
            }
            return {.body = "{\"progress\":[" + list + "],\"level\":-1}"};
        }
        ++posts;
        if (behaviour == Behaviour::Refuse) return {.status = 500};
        const bool told = behaviour == Behaviour::Accept && !hold;
        const Value body = Value::FromJson(request.body);
        for (const Value& entry : body["progress"].As<Value::List>()) {
            const auto key = static_cast<std::int32_t>(entry["key"].Integer());
            totals[account][key] += entry["value"].Integer();
            if (!told) unbeknown[account][key] += entry["value"].Integer();
        }
        if (hold) released.wait_for(lock, std::chrono::seconds(10), [&] { return !hold; });
        return behaviour == Behaviour::Accept ? HttpAnswer{.body = "{}"} : HttpAnswer{.status = 503};
    }

    int Posts() {
        const std::lock_guard lock(mutex);
        return posts;
    }

    void Release() {
        {
            const std::lock_guard lock(mutex);
            hold = false;
        }
        released.notify_all();
    }
};

class ChallengeSync : public MenusTest {
protected:
    /// The app as it starts, on the account that it last used, trusting the service's server.
    void Start(const HttpServer& server) {
        LaunchMenus("ChallengeURL = " + server.Url("/prod/challenge/v1/"));
        core::ClientVersion::SetClient("plon");
        if (!account.empty()) online::PlatformProvider::SetToken(TokenOf(account));
        const auto model = Add<match::MatchModel>();
        model->MatchType = net::MatchType::Solo;
        tracker = Add<EditionChallenges>();
        // The challenge dialog, which counts completions up and stores each level-up with its records.
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"use": "widgets/screen", "children": [
            {"name": "Home", "tag": "FastFind", "NewsHome": {"animator": "Buttons"},
             "children": [{"name": "Buttons", "use": "widgets/fader"}]},
            {"use": "menus/progress/challenge_dialog"}, {"use": "templates/ui/click_shield"}]})");
        const auto levels = Add<LevelUtil>();
        for (const auto& [level, required] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 3}}) {
            levels->Levels.push_back({.Level = level, .ChallengesRequired = required, .Title = "level.title"});
        }
        Step(2);
        dialog = core::Finder::FindOrThrow<GameChallengeDialogRenderer>();
    }
    /// The level that the account's shown completions give.
    std::int32_t Level() const { return 1 + std::min(tracker->CompletedChallenges(), 3); }
    /// Ends the app at once: only what was saved outlasts it.
    void Kill(const HttpServer& server) {
        tracker = nullptr;
        Restart();
        Start(server);
    }
    void SignIn(const std::string& to) {
        account = to;
        online::PlatformProvider::SetToken(TokenOf(to));
        tracker->SwitchAccount(core::AccountID(to));
    }
    std::int32_t Unsent() {
        std::int32_t unsent = 0;
        for (const auto& definition : tracker->Definitions()) {
            unsent += definition->Progress() - definition->LastSyncedProgress();
        }
        return unsent;
    }
    /// Starts an exchange, or two at once, and waits until the client has heard how each ended.
    void Sync(bool twice) {
        if (Unsent() == 0) return;
        tracker->TryToSyncProgressWithServer();
        if (twice) tracker->TryToSyncProgressWithServer();
        // Now and then the next step comes while the exchange runs.
        if (!twice) Settled();
    }
    /// Until no exchange runs.
    void Settled() {
        const auto idle = std::make_shared<bool>(false);
        commands::CommandUtil::Execute([](std::shared_ptr<bool> done) -> engine::Routine {
            co_yield OfflineChallenges::WaitForExchange();
            *done = true;
        }(idle));
        ASSERT_TRUE(WaitFor([&] { return *idle; }));
    }
    void Reload() {
        engine::Destroy(tracker->sceneObject());
        Step();
        tracker = Add<EditionChallenges>();
    }
    bool Read() {
        const auto read = tracker->ReadProgressFromServer("plon");
        commands::CommandUtil::Execute(read);
        return WaitFor([&] { return read->Completed(); });
    }

    engine::Ref<EditionChallenges> tracker;
    engine::Ref<GameChallengeDialogRenderer> dialog;
    /// Signed in to, or empty before the first login.
    std::string account;
};

TEST_F(ChallengeSync, AfterACleanLoginAndSyncEachAccountHoldsItsCommittedGainsOnceAcrossKillsAndSwitches) {
    auto service = std::make_shared<Service>();
    const HttpServer server([service](const ReceivedRequest& request) { return service->answer(request); }, Tls());

    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        {
            const std::lock_guard lock(service->mutex);
            service->totals.clear();
            service->unbeknown.clear();
            service->behaviour = Behaviour::Accept;
        }
        core::KVRPlayerPrefs::DeleteAll();
        core::KVRPlayerPrefs::Save();
        account.clear();
        online::PlatformProvider::ClearToken();
        Start(server);
        // Gains committed while signed out count for the first account signed in to.
        std::map<std::string, Service::Totals> committed;
        std::string trace;
        const auto owner = [&] { return account.empty() ? std::string("signed out") : account; };
        const auto signIn = [&](const std::string& to) {
            if (account.empty()) {
                for (const auto& [id, gained] : committed["signed out"]) committed[to][id] += gained;
                committed.erase("signed out");
            }
            SignIn(to);
        };
        for (int step = 0; step < 16; ++step) {
            const core::GameID game(
                core::Guid::TryParse("00000000-0000-0000-0000-0000000000" + std::to_string(10 + step)).value());
            const unsigned op = random() % 12;
            trace += std::to_string(op) + " ";
            switch (op) {
                case 0:
                case 1: {
                    const int wins = 1 + static_cast<int>(random() % 3);
                    tracker->MatchStarted(game);
                    for (int win = 0; win < wins; ++win) GameFinished(true, 10).Fire();
                    CampaignGameFinishedEvent(true, "Harbour").Fire();
                    SaveProgressEvent().Fire();
                    // A challenge shown as complete counts no more.
                    if (!tracker->Find(1)->LastCheckedProgressCompleted()) committed[owner()][1] += wins;
                    if (!tracker->Find(4)->LastCheckedProgressCompleted()) committed[owner()][4] += 2;
                    break;
                }
                case 2:
                    tracker->MatchStarted(game);
                    GameFinished(true, 10).Fire();
                    RevertProgressEvent().Fire();
                    break;
                case 3: {
                    const std::lock_guard lock(service->mutex);
                    service->behaviour = static_cast<Behaviour>(random() % 3);
                    break;
                }
                case 4:
                    if (!account.empty()) Sync(random() % 2 == 0);
                    break;
                case 5:
                    Reload();
                    break;
                case 6: {
                    const std::string to = random() % 2 == 0 ? Ada : Bea;
                    if (to != account) signIn(to);
                    // Gains from another device.
                    if (random() % 2 == 0) {
                        const std::lock_guard lock(service->mutex);
                        service->totals[to][4] += 2;
                        committed[to][4] += 2;
                    }
                    break;
                }
                case 7:
                    // A kill in the middle of a match loses what the match gained.
                    tracker->MatchStarted(game);
                    GameFinished(true, 10).Fire();
                    Settled();
                    Kill(server);
                    break;
                case 8: {
                    // A kill while the service holds its answer: what it applied is never heard of.
                    Settled();
                    if (account.empty() || Unsent() == 0) break;
                    {
                        const std::lock_guard lock(service->mutex);
                        service->hold = true;
                    }
                    const int before = service->Posts();
                    tracker->TryToSyncProgressWithServer();
                    if (random() % 2 == 0) {
                        // The post has reached the service, which may have applied it.
                        ASSERT_TRUE(WaitFor([&] { return service->Posts() > before; })) << "seed " << seed;
                    } else {
                        Step(static_cast<int>(random() % 12));
                    }
                    Kill(server);
                    // A post that was on its way when the app died lands on the service while it still holds.
                    const auto landed = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
                    (void)WaitFor([&] { return std::chrono::steady_clock::now() > landed; });
                    service->Release();
                    break;
                }
                case 9:
                    // A kill between two frames.
                    Settled();
                    Kill(server);
                    break;
                case 10:
                case 11: {
                    // The dialog counts the completions up, and the app may be killed while it does.
                    if (account.empty()) break;
                    const auto countUp = std::make_shared<ShowAndUpdateChallengeDialog>(false);
                    commands::CommandUtil::Execute(countUp);
                    if (op == 11) {
                        StepFor(static_cast<float>(random() % 60) / 10);
                        Settled();
                        Kill(server);
                        break;
                    }
                    ASSERT_TRUE(StepUntil([&] { return dialog->doneButtons->ActiveSelf(); }, 60)) << "seed " << seed;
                    dialog->GoBack();
                    ASSERT_TRUE(StepUntil([&] { return countUp->Completed(); }, 5)) << "seed " << seed;
                    break;
                }
            }
        }
        {
            const std::lock_guard lock(service->mutex);
            service->behaviour = Behaviour::Accept;
        }
        for (const std::string& each : {Ada, Bea}) {
            Settled();
            if (each != account) signIn(each);
            // The read may meet an exchange still running.
            ASSERT_TRUE(Read()) << "seed " << seed;
            Settled();
            Sync(false);
            const std::lock_guard lock(service->mutex);
            for (const std::int32_t id : {1, 4}) {
                const std::int64_t expected = committed[each][id] + service->unbeknown[each][id];
                EXPECT_EQ(service->totals[each][id], expected)
                    << "seed " << seed << ", account " << each << ", challenge " << id << " " << trace;
                EXPECT_EQ(tracker->Find(id)->Progress(), expected)
                    << "seed " << seed << ", account " << each << ", challenge " << id << " " << trace;
            }
            // Each level-up recorded every level from 2 up once, however often the app died on the way.
            const std::int32_t level = Level();
            const online::PendingScoreboardEvents::Counts pending = online::PendingScoreboardEvents::Read(each);
            for (std::int32_t at = 2; at <= 4; ++at) {
                const auto* counts = pending.TryGet("level" + std::to_string(at));
                const std::int32_t* count = counts ? counts->TryGet("100") : nullptr;
                EXPECT_EQ(count ? *count : 0, at <= level ? level - at + 1 : 0)
                    << "seed " << seed << ", account " << each << ", level " << at << " " << trace;
            }
        }
        Logged::TakeAll();
        Restart();
    }
}

}  // namespace
}  // namespace kvr::menus
