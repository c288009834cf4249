/*
 * Writes the request bodies for friend updates and for the start and end of offline games. A
 * friend update is JSON built from the message's own map. The offline events are web forms
 * instead: `beginForm` and `finishForm` supply the fields that both have in common, and the
 * results put the winner and the seats between them. All three take their time stamp when the body
 * is built, not when the message is created.
 */
#include "app/analytics/play_events.h"

#include <fmt/core.h>

#include "app/preferences/prefs.h"
#include "engine/network/http/http_request.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::app {

using namespace engine;

namespace {

constexpr std::size_t reportedSeats = 4;

WebForm beginForm(int numPlayers) {
    WebForm form;
    form.AddField("device_id", core::DeviceUniqueIdentifier::ID());
    form.AddField("num_players", std::to_string(numPlayers));
    return form;
}

// The field "data" is left out when there is no map, whereas an empty map is still sent.
std::string finishForm(WebForm form, const std::optional<Value::Map>& data) {
    form.AddField("timestamp", std::to_string(Time::LocalMilliseconds()));
    if (data) form.AddField("data", net::IAnalyticsMessage::EncodeTo64(net::JSON::ToJSON(*data)));
    return form.Data();
}

}  // namespace

// The base starts with an empty map, because the fields are not added until `body` runs.
AnalyticsFriendUpdate::AnalyticsFriendUpdate(std::string eventName, std::string source, std::string target)
    : ClientAnalyticsMessage(std::move(eventName), Value::Map()),
      source(std::move(source)),
      target(std::move(target)) {}

// The fields go into the message's own map, where adding a key twice throws, so `body` is meant to
// run once for each message.
std::string AnalyticsFriendUpdate::body(const net::IAnalyticsManager& manager) {
    data->Add("eventName", eventName);
    data->Add("game", manager.game());
    data->Add("clientOccured", Time::LocalMilliseconds());
    data->Add("source_id", source);
    data->Add("environment", Value::Of(Prefs::Get().Environment.Get()));
    data->Add("target_id", target);
    return net::JSON::ToJSON(*data);
}

std::string AnalyticsOfflineGameStarted::url(const net::IAnalyticsManager& manager) const {
    return manager.URL() + "offlineGameStarted";
}

std::string AnalyticsOfflineGameStarted::body(const net::IAnalyticsManager& /*manager*/) {
    return finishForm(beginForm(numPlayers), data);
}

AnalyticsOfflineGameResults::AnalyticsOfflineGameResults(std::optional<Value::Map> data, int numPlayers,
                                                         int winningPlayer,
                                                         std::vector<net::GameNameScorePair> nameScoreList)
    : data(std::move(data)),
      numPlayers(numPlayers),
      winningPlayer(winningPlayer),
      nameScoreList(std::move(nameScoreList)) {}

std::string AnalyticsOfflineGameResults::url(const net::IAnalyticsManager& manager) const {
    return manager.URL() + "offlineGameResults";
}

std::string AnalyticsOfflineGameResults::body(const net::IAnalyticsManager& /*manager*/) {
    WebForm form = beginForm(numPlayers);
    form.AddField("winning_player", std::to_string(winningPlayer));
    // The number of fields is fixed whatever `numPlayers` says. With two entries in the list, p3
    // and p4 are sent as "NoPlayer" with a score of -1; entries after the fourth are ignored.
    for (std::size_t seat = 0; seat < reportedSeats; ++seat) {
        const auto player = seat < nameScoreList.size() ? nameScoreList[seat] : net::GameNameScorePair{"NoPlayer", -1};
        form.AddField(fmt::format("p{}_name", seat + 1), player.Name);
        form.AddField(fmt::format("p{}_score", seat + 1), std::to_string(player.Score));
    }
    return finishForm(std::move(form), data);
}

}  // namespace kvr::app
