#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "e2e/edition_window.h"
#include "engine/files/files.h"
#include "support/engine/http_server.h"

namespace kvr::testing {
namespace {

constexpr const char* NoticeID = "6f1c2a40-0000-4000-8000-00000000a5e1";

/// The platform's notification service on loopback: it holds the notifications pushed for an account and lists them
/// to each "get" whose platform token names that account, until they are acknowledged.
class HeldNotifications {
public:
    /// Holds `notice`, a notification as the service lists it, for the account with that id.
    void Push(const std::string& account, const std::string& notice) {
        const std::scoped_lock lock(mutex);
        held[account].push_back(notice);
    }

    std::string Url() const { return server.Url("/notifications/v1/"); }
    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }

private:
    HttpAnswer answer(const ReceivedRequest& request) {
        const std::string token = request.headers.Find("kvr_platform_token").value_or("");
        const std::scoped_lock lock(mutex);
        std::vector<std::string>* list = nullptr;
        for (auto& [account, notices] : held) {
            if (token.find(account) != std::string::npos) list = &notices;
        }
        if (!list) return {.status = 401};
        if (request.target.find("/ack?notificationID=") != std::string::npos) {
            std::erase_if(*list, [&](const std::string& notice) {
                const std::size_t id = request.target.find("notificationID=") + 15;
                return notice.find(request.target.substr(id, request.target.find('&', id) - id)) != std::string::npos;
            });
            return {};
        }
        if (request.target.find("/ackAll") != std::string::npos) {
            list->clear();
            return {};
        }
        std::string body;
        for (const std::string& notice : *list) body += (body.empty() ? "" : ",") + notice;
        return {.body = "[" + body + "]"};
    }

    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> held;
    HttpServer server{[this](const ReceivedRequest& request) { return answer(request); }};
};

/// A resigned game of the player's, as the notification service lists it: its message is text inside the entry.
std::string resignedGame(const std::string& opponent) {
    std::string message = R"({"name":"PBMGameResigned","value":{"gameID":"6f1c2a40-0000-4000-8000-00000000b001",)"
                          R"("playerSlots":[{"accountID":"6f1c2a40-0000-4000-8000-00000000c001","username":")" +
                          opponent + R"("}],"gameOptions":{},"gameName":"Evening at the Mill"}})";
    std::string quoted;
    for (const char each : message) quoted += each == '"' ? std::string("\\\"") : std::string(1, each);
    return std::string(R"({"notificationID":")") + NoticeID + R"(","notificationType":0,"payload":")" + quoted + "\"}";
}

/// The notification pop-up, signed in by the launch's token in a real window of a laptop's size and of a phone's: a
/// notification pushed for the player once the menus are up shows at the next poll, and goes by a tap, or by keys
/// alone.
/// Each leaves a picture in the folder that NECTRA_SCREENSHOTS names.
class NotificationWalkTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        const std::filesystem::path config = window.package.Path() / "assets/game.cfg";
        std::string text = engine::Files::ReadAll(config);
        const std::string key = "NotificationURL";
        const std::size_t line = text.find("\n" + key + " = ");
        ASSERT_NE(line, std::string::npos) << key;
        text.replace(line + 1, text.find('\n', line + 1) - line - 1, key + " = " + notifications.Url());
        engine::Files::WriteAtomically(config, text);
        window.pictures = std::string("notification-") + GetParam().name;
        window.Start(GetParam().options, GetParam().language, GetParam().signedIn);
    }

    /// What the service was asked, with the token that each request carried.
    std::string heard() const {
        std::string said;
        for (const ReceivedRequest& request : notifications.Requests())
            said += request.target + " " + request.headers.Find("kvr_platform_token").value_or("none") + "\n";
        return said;
    }

    HeldNotifications notifications;
    EditionWindow window{GetParam().size};
};

TEST_P(NotificationWalkTest, ANotificationPushedForTheSignedInPlayerShowsItsPopUpAtTheNextPollAndGoesWhenDismissed) {
    window.player->ReadUntil("scene Menus");
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    window.Click({"Never"});
    window.Await("Multiplayer");
    // Pushed once the menus are up, so that the next poll brings it.
    notifications.Push(window.server.accounts.at("Ash"), resignedGame("Tamsin Oakhollow-Brightwater"));
    try {
        window.Await("Ok");
    } catch (...) {
        ADD_FAILURE() << heard() << window.player->Output();
        throw;
    }
    window.WaitUntilStill();
    window.Offer("popup");
    if (GetParam().size.x > 2000) {
        window.PressByKeys("Ok");
    } else {
        window.Click({"Ok"});
    }
    window.Await("Multiplayer");
    window.WaitUntilStill();
    EXPECT_FALSE(window.PointOf("Ok")) << boost::json::serialize(window.Screen());
    std::vector<std::string> targets;
    for (const ReceivedRequest& request : notifications.Requests()) targets.push_back(request.target);
    EXPECT_THAT(targets, ::testing::Contains(std::string("/notifications/v1/ack?notificationID=") + NoticeID +
                                             "&client=edition"));
    window.Quit();
}

INSTANTIATE_TEST_SUITE_P(, NotificationWalkTest,
                         ::testing::Values(Walk{"laptop", {1280, 720}, "", "LC_ALL=C.UTF-8", true},
                                           Walk{"phone_size_de", {2340, 1080}, "", "LC_ALL=de_DE.UTF-8", true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace kvr::testing
