/*
 * Launches a client with the edition's assets and types against a game service and a game server
 * that the fixture itself owns, and drives it into a match. StartGame lists a game in the
 * directory and hosts it, Join runs the join command for its session and plays until match and
 * mirror are there, and AwaitControl plays on until a control can be tapped.
 */
#include "support/playmat/edition/edition_playmat_test.h"

#include "app/register_types.h"
#include "boardview/views/view_manager.h"
#include "engine/assets/resources.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/entities/entities_provider.h"
#include "match/online/live_match_join.h"
#include "net/json/json.h"
#include "playmat/register_types.h"
#include "support/boardview/edition/edition_board.h"
#include "support/match/edition/edition_json.h"
#include "support/playmat/edition/edition_assets.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/edition/register_types.h"

namespace kvr::testing {

EditionPlaymatTest::EditionPlaymatTest(int seed, const std::function<void()>& above)
    : server(std::make_unique<EditionGameServer>(directory, ServerTls{authority.Issue()}, seed)) {
    // As the player program's, the package holds the app's texts and the edition's.
    WriteEditionTexts(folder.Path() / "package");
    // The callback holds above by reference, so it may run only while the constructor does.
    LaunchClient(service.Url(), authority.Trusted(), ashToken, [&above] {
        const std::vector<std::filesystem::path> folders = EditionAssetFolders();
        // Added in reverse, because a folder added later is searched before the earlier ones, and
        // the list names the first to search first.
        for (auto each = folders.rbegin(); each != folders.rend(); ++each) engine::Resources::AddFolder(*each);
        RegisterEditionBoardTypes();
        app::RegisterTypes();
        playmat::RegisterTypes();
        RegisterEditionPlaymatTypes();
        if (above) above();
    });
}

// The match is released here, while the service and the server still exist; the base's destructor
// runs only after these members are gone.
EditionPlaymatTest::~EditionPlaymatTest() {
    ReleaseMatch();
}

EditionGame EditionPlaymatTest::StartGame(int turns) {
    const EditionGame game = EditionGame::AgainstTheComputer(ash, "Ash", turns);
    {
        // The lock covers the list alone and ends before Host is called, so hosting does not start
        // under the directory's mutex.
        const std::scoped_lock lock(directory.mutex);
        directory.games.push_back(game);
    }
    server->Host(game);
    return game;
}

std::shared_ptr<net::KVRGameSession> EditionPlaymatTest::SessionOf(const EditionGame& game) const {
    // Writes the directory's session as JSON and reads it back as the client's type; the text must
    // parse, as the result is dereferenced at once.
    return std::make_shared<net::KVRGameSession>(
        *net::JSON::TryDeserialize<net::KVRGameSession>(directory.SessionOf(game).Write()));
}

bool EditionPlaymatTest::Join(const EditionGame& game, const std::function<void()>& eachFrame) {
    const auto join =
        std::make_shared<match::JoinOnlineMatchCommand>(SessionOf(game), false, core::ScenarioID::New().ToString(), 0);
    if (!RunToEnd(join) || !join->Status().Succeeded()) {
        ADD_FAILURE() << "the join failed: " << join->Status().ToString();
        return false;
    }
    // The start changes to the match scene and then makes the match there.
    return PlayUntil(
        [&] {
            if (eachFrame) eachFrame();
            const auto entities = core::Finder::TryFind<match::EntitiesProvider>();
            return provider->Match && entities && entities->Initialized();
        },
        30);
}

std::optional<engine::Vector2> EditionPlaymatTest::AwaitControl(const std::string& name, float seconds) {
    std::optional<engine::Vector2> found;
    (void)PlayUntil(
        [&] {
            // The probe gives none while the board moves, so a control counts only on a still
            // screen; if time runs out, found stays none.
            const std::optional<EditionScreen> screen = ProbeEditionScreen();
            if (screen && screen->controls.contains(name)) found = screen->controls.at(name).Center();
            return found.has_value();
        },
        seconds);
    return found;
}

}  // namespace kvr::testing
