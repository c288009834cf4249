#pragma once

#include "app/saves/save_data.h"
#include "engine/time/time.h"

namespace kvr::app {

/// A seat of a match that is about to start.
struct PlayerMatchInitData {
    static void Describe(engine::Type<PlayerMatchInitData>& type);

    PlayerMatchInitData() = default;
    /// A person.
    explicit PlayerMatchInitData(std::string name, core::AccountID accountID = core::AccountID::New());
    /// An automated player.
    explicit PlayerMatchInitData(int aiLevel, std::optional<core::AccountID> accountID = {},
                                 std::optional<std::string> name = {});

    PlayerMatchInitData Clone() const { return *this; }
    void AddMetadata(const std::string& key, std::string value) { metadata.insert_or_assign(key, std::move(value)); }
    std::string ToString() const;

    std::optional<std::string> name;
    bool isHuman = true;
    int aiLevel = 0;
    net::TextMap metadata;
    core::AccountID accountID = core::AccountID::New();
};

/// What a new or a resumed match starts from.
class MatchInitData {
public:
    static void Describe(engine::Type<MatchInitData>& type);

    MatchInitData() = default;
    explicit MatchInitData(core::GameID gameID) : gameID(gameID) {}
    virtual ~MatchInitData() = default;

    /// Another match of the same kind: the options, the players and the device, with a seed of its own.
    MatchInitData Clone() const;
    void AddPlayer(PlayerMatchInitData player) { players.push_back(std::move(player)); }
    void AddOption(const std::string& key, std::string value) { options.insert_or_assign(key, std::move(value)); }
    std::string ValueForOption(const std::string& key, const std::string& defaultValue) const;
    std::vector<core::AccountID> GetHumanAccountIDs() const { return getAccountIDs(true); }
    std::vector<core::AccountID> GetAIAccountIDs() const { return getAccountIDs(false); }
    std::string ToString() const;

    std::optional<core::GameID> gameID;
    /// The player to move first.
    std::optional<core::AccountID> currentTurnPlayer;
    net::TextMap options;
    /// In seat order.
    std::vector<PlayerMatchInitData> players;
    /// The state to resume from; null for a new match.
    GameStatePtr gameState;
    std::int64_t createdAt = 0;
    std::shared_ptr<SaveData> saveData;
    // These two are neither written nor read.
    int randomSeed = engine::Time::TickCount();
    std::string deviceUniqueIdentifier;

protected:
    virtual std::vector<core::AccountID> getAccountIDs(bool human) const;
};

}  // namespace kvr::app
