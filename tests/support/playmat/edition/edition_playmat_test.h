#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/maths/vector.h"
#include "support/engine/test_authority.h"
#include "support/match/edition/edition_client_app.h"
#include "support/match/edition/edition_game_server.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_mirror_check.h"
#include "support/rules/edition/scripted_seat.h"

namespace kvr::testing {

/// One engine that hosts the fixture edition's game service and game server and plays their match in the scene
/// "EditionPlaymat" of this edition's assets: the board shows the client's mirror, and every top-level element plays
/// through the board's sequence commands.
class EditionPlaymatTest : public EditionClientApp {
public:
    /// The game server's matches play with that seed. A library above the board's registers its own types in
    /// `above`, after the board's.
    explicit EditionPlaymatTest(int seed = 1, const std::function<void()>& above = {});
    ~EditionPlaymatTest() override;

    /// A started game of Ash against the computer, hosted once the server has made its match.
    EditionGame StartGame(int turns);
    std::shared_ptr<net::KVRGameSession> SessionOf(const EditionGame& game) const;
    /// Joins as the product does, and steps until the board shows the first state, calling `eachFrame` in every
    /// frame.
    [[nodiscard]] bool Join(const EditionGame& game, const std::function<void()>& eachFrame = {});
    /// Plays until the still screen has a usable control of that name, for at most that long, and gives its middle.
    std::optional<engine::Vector2> AwaitControl(const std::string& name, float seconds);

    TestAuthority authority;
    EditionDirectory directory;
    core::AccountID ash = core::AccountID::New();
    std::string ashToken = directory.IssueToken(ash, "Ash");
    EditionGameService service{directory, ServerTls{authority.Issue()}};
    std::unique_ptr<EditionGameServer> server;
};

}  // namespace kvr::testing
