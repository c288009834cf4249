#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/saves/match_init_data.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "net/payloads/matchmaking.h"
#include "net/records/game_session.h"
#include "net/records/serialized_game_state.h"
#include "net/websocket/kvr_web_socket.h"

namespace kvr::match {

/// The scene's maker of match components and its names of match scenes; an edition supplies them, and the
/// framework's makers do nothing.
class MatchProvider : public engine::Component {
public:
    static void Describe(engine::Type<MatchProvider>& type);

    /// The match component of a match started from its start data.
    virtual void CreateOnlineMatch(std::shared_ptr<app::MatchInitData> matchInitData,
                                   std::shared_ptr<net::KVRGameSession> gameSession, const std::string& playerSessionID,
                                   const std::optional<core::AccountID>& accountID);
    /// The match component of a lobby match, configured with its open socket.
    virtual void CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                        const std::string& playerSessionID,
                                        const std::optional<core::AccountID>& accountID,
                                        std::shared_ptr<net::KVRWebSocket> socket,
                                        std::shared_ptr<net::SerializedGameState> serializedGameState);
    /// The start data of a scenario; none in the framework.
    virtual std::shared_ptr<app::MatchInitData> GetMatchData(const std::string& matchKey);
    virtual std::string SceneFor(const core::ScenarioID& scenarioID) = 0;
    virtual std::string SceneFor(const net::MatchFound& matchFound) = 0;

    /// The options of a lobby match; the lobby's start adds its scene.
    engine::OrderedMap<std::string, std::string> GetMatchOptions(const std::string& matchKey) const;
};

/// The scene's maker of matches that run in this process.
class WuxOfflineMatchProvider : public engine::Component {
public:
    static void Describe(engine::Type<WuxOfflineMatchProvider>& type);

    virtual void CreateMatch(std::shared_ptr<app::MatchInitData> matchInitData);
};

}  // namespace kvr::match
