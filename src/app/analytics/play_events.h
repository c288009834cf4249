#pragma once

#include <vector>

#include "net/analytics/analytics_message.h"
#include "net/records/player_records.h"

namespace kvr::app {

/// An invitation or a change of friendship between two accounts. It carries no "deviceId".
class AnalyticsFriendUpdate final : public net::ClientAnalyticsMessage {
public:
    AnalyticsFriendUpdate(std::string eventName, std::string source, std::string target);

    std::string body(const net::IAnalyticsManager& manager) override;

private:
    std::string source;
    std::string target;
};

/// The start of an offline game, as form fields. The map travels as Base64 in the field "data".
class AnalyticsOfflineGameStarted final : public net::IAnalyticsMessage {
public:
    AnalyticsOfflineGameStarted(std::optional<engine::Value::Map> data, int numPlayers)
        : data(std::move(data)), numPlayers(numPlayers) {}

    std::string url(const net::IAnalyticsManager& manager) const override;
    std::string body(const net::IAnalyticsManager& manager) override;

private:
    std::optional<engine::Value::Map> data;
    int numPlayers;
};

/// Its end, in the same form, with the name and score of four seats whether they were taken or not.
class AnalyticsOfflineGameResults final : public net::IAnalyticsMessage {
public:
    AnalyticsOfflineGameResults(std::optional<engine::Value::Map> data, int numPlayers, int winningPlayer,
                                std::vector<net::GameNameScorePair> nameScoreList);

    std::string url(const net::IAnalyticsManager& manager) const override;
    std::string body(const net::IAnalyticsManager& manager) override;

private:
    std::optional<engine::Value::Map> data;
    int numPlayers;
    int winningPlayer;
    std::vector<net::GameNameScorePair> nameScoreList;
};

}  // namespace kvr::app
