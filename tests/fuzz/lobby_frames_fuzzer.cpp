#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/services/finder.h"
#include "engine/base/log.h"
#include "net/json/json.h"
#include "support/logged.h"
#include "support/menus/lobby_menus_test.h"
#include "support/net/session_test.h"
#include "ui/dialogs/click_shield.h"

using namespace kvr;

namespace {

/// The shipped menus in the live lobby, whose player waits in the room of game 21.
struct App : kvr::testing::LobbyMenusTest {
    using LobbyMenusTest::room;
    using LobbyMenusTest::screen;

    void TestBody() override {}

    void Prepare() {
        SetUp();
        openLobby({kvr::testing::LobbyFrames::Game(21, 3, {{2, "Bo"}})});
        game = screen().Rows().at(core::GameID(kvr::testing::GuidText(21)))->GameSession();
        Tap(joinOf(21));
        Settle();
        if (!waiting()) std::abort();
    }

    bool waiting() const {
        const auto current = screen().CurrentLobbyView();
        return current && current.Get() == static_cast<menus::IGameLobbyView*>(&room()) &&
               room().GameMetadata() == game && ui::DialogRenderer::IsOpen<menus::WaitingForPlayersDialog>();
    }

    /// Steps while a dialog is in the middle of a transition, which the raised shield shows.
    void settle() {
        (void)StepUntil([] {
            const auto shield = core::Finder::TryFind<ui::ClickShield>();
            return !shield || !shield->shield->blocksRaycasts;
        });
    }

    /// Back to one listed game and its room, as the player would go there again.
    void Restore() {
        settle();
        screen().SetLobbyView(nullptr);
        std::vector<core::GameID> others;
        for (const auto& [id, row] : screen().Rows()) {
            if (id != *game->GameID) others.push_back(id);
        }
        for (const core::GameID& id : others) {
            auto removed = std::make_shared<online::LobbyGameRemoved>();
            removed->gameID = id;
            screen().Handle(removed);
        }
        if (!screen().Rows().contains(*game->GameID)) {
            auto list = std::make_shared<online::LobbyGameList>();
            list->games = {*game};
            screen().Handle(list);
        }
        if (!waiting()) {
            screen().JoinGame(game);
            (void)StepUntil([this] { return waiting(); }, 5);
            settle();
        }
        screen().SetLobbyView(engine::Ref<menus::IGameLobbyView>(&room()));
    }

    menus::LobbyGamePtr game;
};

std::optional<App>& shared() {
    static std::optional<App> running;
    return running;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    shared().emplace().Prepare();
    // Its connections and threads end before the leak check at exit.
    std::atexit([] { shared().reset(); });
    kvr::testing::Logged::TakeAll();
    return 0;
}

/// Each line is a frame from the lobby, decoded as the screen's socket decodes it and handed to the live lobby as its
/// loop hands each message that reads. Whatever they hold, nothing throws out of the lobby, its rows or its room.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    App& running = *shared();
    std::string_view rest(bytes, size);
    bool handled = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string frame(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::shared_ptr<net::NetworkMessageEvent> message;
        try {
            message = net::JSON::Deserialize<net::NetworkMessageEvent>(frame);
        } catch (const engine::Exception&) {
            continue;
        }
        running.screen().Handle(message);
        handled = true;
    }
    if (!handled) return 0;
    // What the messages started takes its first frame.
    running.Step();
    running.Restore();
    kvr::testing::Logged::TakeAll();
    return 0;
}
