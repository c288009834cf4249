/*
 * Default behaviour of the scene components that create matches. The creation methods accept their
 * arguments and do nothing, so a match component appears only when a subclass overrides them. Only
 * the lobby options have content here.
 */
#include "match/model/match_provider.h"

namespace kvr::match {

void MatchProvider::Describe(engine::Type<MatchProvider>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.MatchProvider");
}

void MatchProvider::CreateOnlineMatch(std::shared_ptr<app::MatchInitData> /*matchInitData*/,
                                      std::shared_ptr<net::KVRGameSession> /*gameSession*/,
                                      const std::string& /*playerSessionID*/,
                                      const std::optional<core::AccountID>& /*accountID*/) {}

void MatchProvider::CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> /*gameSession*/,
                                           const std::string& /*playerSessionID*/,
                                           const std::optional<core::AccountID>& /*accountID*/,
                                           std::shared_ptr<net::KVRWebSocket> /*socket*/,
                                           std::shared_ptr<net::SerializedGameState> /*serializedGameState*/) {}

std::shared_ptr<app::MatchInitData> MatchProvider::GetMatchData(const std::string& /*matchKey*/) {
    // Null stands for no start data, so callers have to test the answer.
    return nullptr;
}

// Not virtual, so an edition cannot replace it through the base type. The key is ignored, and each
// call builds a new map that the caller may extend.
engine::OrderedMap<std::string, std::string> MatchProvider::GetMatchOptions(const std::string& /*matchKey*/) const {
    return {{"GameType", "Lobby"}};
}

void WuxOfflineMatchProvider::Describe(engine::Type<WuxOfflineMatchProvider>& type) {
    type.Base<engine::Component>().Named("WuxOfflineMatchProvider");
}

// An empty body instead of a pure virtual one lets this component be created as it is;
// MatchProvider cannot be, because its SceneFor methods are pure.
void WuxOfflineMatchProvider::CreateMatch(std::shared_ptr<app::MatchInitData> /*matchInitData*/) {}

}  // namespace kvr::match
