#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>

#include "commands/runners/command_util.h"
#include "core/platform/client_version.h"
#include "core/platform/player_prefs.h"
#include "engine/base/value.h"
#include "match/model/match_model.h"
#include "menus/progress/challenge_definitions.h"
#include "menus/progress/challenges.h"
#include "online/platform/platform_provider.h"
#include "support/menus/menus_test.h"
#include "support/menus/test_challenges.h"
#include "support/online/platform_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
using engine::Value;

enum class Behaviour { Accept, Refuse, ApplyAndFail };

/// A challenge service that adds each posted delta to the account's totals.
struct Service {
    std::mutex mutex;
    std::map<std::int32_t, std::int64_t> totals;
    Behaviour behaviour = Behaviour::Accept;
    /// What was applied while the client was told that it failed.
    std::map<std::int32_t, std::int64_t> unbeknown;

    HttpAnswer answer(const ReceivedRequest& request) {
        const std::lock_guard lock(mutex);
        if (request.method == "GET") {
            std::string list;
            for (const auto& [key, value] : totals) {
                list += (list.empty() ? "" : ",") +
                        ("{\"key\":" + std::to_string(key) + ",\"value\":" + std::to_string(value) + "}");
            }
            return {.body = "{\"progress\":[" + list + "],\"level\":-1}"};
        }
        if (behaviour == Behaviour::Refuse) return {.status = 500};
        const Value body = Value::FromJson(request.body);
        for (const Value& entry : body["progress"].As<Value::List>()) {
            const auto key = static_cast<std::int32_t>(entry["key"].Integer());
            totals[key] += entry["value"].Integer();
            if (behaviour == Behaviour::ApplyAndFail) unbeknown[key] += entry["value"].Integer();
        }
        return behaviour == Behaviour::Accept ? HttpAnswer{.body = "{}"} : HttpAnswer{.status = 503};
    }
};

class ChallengeSync : public MenusTest {
protected:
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
};

TEST_F(ChallengeSync, AfterACleanLoginAndSyncTheServiceAndTheDeviceHoldEveryCommittedGainOnce) {
    auto service = std::make_shared<Service>();
    const HttpServer server([service](const ReceivedRequest& request) { return service->answer(request); }, Tls());
    LaunchMenus("ChallengeURL = " + server.Url("/prod/challenge/v1/"));
    core::ClientVersion::SetClient("plon");
    online::PlatformProvider::SetToken(AdaToken());
    const auto model = Add<match::MatchModel>();
    model->MatchType = net::MatchType::Solo;
    const core::AccountID ada("00000000-0000-0000-0000-00000000000a");

    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        {
            const std::lock_guard lock(service->mutex);
            service->totals.clear();
            service->unbeknown.clear();
            service->behaviour = Behaviour::Accept;
        }
        core::KVRPlayerPrefs::DeleteAll();
        tracker = Add<EditionChallenges>();
        std::map<std::int32_t, std::int64_t> committed;
        bool signedIn = false;
        std::string trace;
        for (int step = 0; step < 14; ++step) {
            const core::GameID game(
                core::Guid::TryParse("00000000-0000-0000-0000-0000000000" + std::to_string(10 + step)).value());
            const unsigned op = random() % 7;
            trace += std::to_string(op);
            switch (op) {
                case 0:
                case 1: {
                    const int wins = 1 + static_cast<int>(random() % 3);
                    tracker->MatchStarted(game);
                    for (int win = 0; win < wins; ++win) GameFinished(true, 10).Fire();
                    CampaignGameFinishedEvent(true, "Harbour").Fire();
                    SaveProgressEvent().Fire();
                    committed[1] += wins;
                    committed[4] += 2;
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
                    if (signedIn) Sync(random() % 2 == 0);
                    break;
                case 5:
                    Reload();
                    break;
                case 6:
                    if (!signedIn) {
                        tracker->SwitchAccount(ada);
                        signedIn = true;
                    }
                    // Gains from another device.
                    if (random() % 2 == 0) {
                        const std::lock_guard lock(service->mutex);
                        service->totals[4] += 2;
                        committed[4] += 2;
                    }
                    break;
            }
        }
        if (!signedIn) tracker->SwitchAccount(ada);
        {
            const std::lock_guard lock(service->mutex);
            service->behaviour = Behaviour::Accept;
        }
        // The read may meet an exchange still running.
        ASSERT_TRUE(Read()) << "seed " << seed;
        Settled();
        Sync(false);
        const std::lock_guard lock(service->mutex);
        for (const std::int32_t id : {1, 4}) {
            const std::int64_t expected = committed[id] + service->unbeknown[id];
            EXPECT_EQ(service->totals[id], expected) << "seed " << seed << ", challenge " << id << " " << trace;
            EXPECT_EQ(tracker->Find(id)->Progress(), expected)
                << "seed " << seed << ", challenge " << id << " " << trace;
        }
        Logged::TakeAll();
        engine::Destroy(tracker->sceneObject());
        Step();
    }
}

}  // namespace
}  // namespace kvr::menus
