#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/saves/match_init_data.h"
#include "app/services/edition_services.h"
#include "commands/base/failable.h"
#include "data/containers/versioned_map.h"
#include "data/entities/entity_component.h"
#include "data/providers/data_provider.h"
#include "engine/base/value.h"
#include "match/model/arrow_data.h"
#include "match/model/match_end_model.h"
#include "net/records/game_session.h"
#include "net/records/match_type.h"

namespace kvr::match {

/// Which match is current, how it started and how it ends (kvr.core.match.MatchModel), with the hooks through which an
/// edition starts, rejoins and hands over its matches. The framework's hooks do nothing.
class MatchModel : public data::DataProvider, public app::IDebugMatchStart {
public:
    static void Describe(engine::Type<MatchModel>& type);
    /// Throws when the scene has none.
    static engine::Ref<MatchModel> Find() { return Get<MatchModel>(); }

    MatchModel();

    /// Starts a new match: the resign and results flags are cleared.
    void ConfigureMatch(const core::GameID& gameID, net::MatchType matchType);
    /// The same with the type under "matchType", as a number or a name; anything else changes nothing.
    void ConfigureMatch(const core::GameID& gameID, const engine::OrderedMap<std::string, std::string>& options);
    /// Forgets the match.
    virtual void Uninitialize();

    /// The signed-in account, or else the first offline player of the saved games.
    virtual std::optional<core::AccountID> GetPlayerAccountID() const;
    /// The local player's entity.
    virtual data::EntityPtr GetPlayer() const { return nullptr; }
    engine::SequencePtr BootstrapToPlaymat(engine::Ref<app::Bootstrap> bootstrap) override;
    virtual commands::FailableCommandPtr ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                           int retries);
    /// Keeps the start data; the answer may be none.
    virtual commands::CommandPtr StartOfflineMatch(std::shared_ptr<app::MatchInitData> data);
    virtual commands::CommandPtr StartOnlineMatch(std::shared_ptr<app::MatchInitData> matchInitData,
                                                  std::shared_ptr<net::KVRGameSession> gameSession,
                                                  const std::string& playerSessionID);
    /// Hands a match played at one table to the next player.
    virtual engine::Routine PassToNewPlayer(core::AccountID newAccountID);
    virtual bool IsTutorial() const { return MatchType == net::MatchType::Tutorial; }
    virtual bool IsCampaign() const;
    /// The menu to show after the match.
    virtual commands::CommandPtr GetPostMatchMenuCommand() const;
    /// Leaves the match for the menus, and opens the post-match menu when `returnToMenu`.
    virtual commands::CommandPtr GetMatchExitCommand(bool returnToMenu);

    bool IsOfflineMatch() const;

    std::string jsonGameID;
    std::string socketGameID;
    bool EnteringMatch = false;
    std::optional<core::GameID> GameID;
    std::optional<core::ScenarioID> ScenarioID;
    net::MatchType MatchType = net::MatchType::PBM;
    bool HasResigned = false;
    bool ExpectingRejoin = false;
    std::shared_ptr<MatchEndModel> MatchEnd;
    data::VersionedMap<data::EntityPtr, std::shared_ptr<ArrowData>> Doinkers;
    bool MatchInitialized = false;
    std::shared_ptr<app::MatchInitData> MatchInitData;
    bool IsViewingResults = false;
};

}  // namespace kvr::match
