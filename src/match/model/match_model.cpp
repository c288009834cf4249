/*
 * Keeps the state of the current match and answers from it who plays here, whether the match is
 * offline and which menu follows it. ConfigureMatch sets the game and its type, StartOfflineMatch
 * stores the start data, and Uninitialize drops the game and the start data again. The menu choice
 * reads the type, the start data and the results flag, so it has to be made before Uninitialize.
 * MatchEnd calls back into this model to learn the local account.
 */
#include "match/model/match_model.h"

#include <charconv>

#include "app/saves/save_meta_data_provider.h"
#include "commands/blocks/leaves.h"
#include "commands/chains/outcomes.h"
#include "core/services/finder.h"
#include "core/types/enum_util.h"
#include "data/rules/rv_game_options.h"
#include "match/model/match_exit.h"
#include "match/navigation/menu_navigation.h"
#include "net/account/account_messages.h"
#include "net/account/account_provider.h"
#include "net/session/session_provider.h"

namespace kvr::match {

namespace {

/// The type under "matchType": a number, or a name as saved games keep it.
std::optional<net::MatchType> matchTypeOption(const engine::OrderedMap<std::string, std::string>& options) {
    const std::string* text = options.TryGet(data::RVGameOptions::MatchType);
    if (!text) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // The text counts as a number only when all of it was consumed. "1x" stops at the x and is
    // tried as a name instead, as is a number too large for an int.
    if (error == std::errc() && end == text->data() + text->size()) {
        // PassAndPlay serves as the highest valid number, so a type numbered above it would be
        // refused here. "-1" parses as a number and is refused too, without being tried as a name.
        if (number < 0 || number > static_cast<int>(net::MatchType::PassAndPlay)) return std::nullopt;
        return static_cast<net::MatchType>(number);
    }
    return core::EnumUtil::TryParse<net::MatchType>(*text);
}

/// The account of the authenticated session, when there is one.
std::optional<core::AccountID> sessionAccount() {
    const auto provider = core::Finder::TryFind<net::SessionProvider>();
    if (!provider || !provider->Initialized()) return std::nullopt;
    const auto success = provider->Session().AuthenticationSuccess();
    return success && success->Account ? success->Account->AccountID : std::nullopt;
}

}  // namespace

void MatchModel::Describe(engine::Type<MatchModel>& type) {
    type.Base<data::DataProvider>()
        .Base<app::IDebugMatchStart>()
        .Named("kvr.core.match.MatchModel")
        .Field("jsonGameID", &MatchModel::jsonGameID)
        .Field("socketGameID", &MatchModel::socketGameID);
}

MatchModel::MatchModel() {
    // Without a signed-in session the result of a match is judged for the local player.
    MatchEnd = std::make_shared<MatchEndModel>([this] {
        // This runs when an outcome is worked out, not during construction, so the virtual
        // GetPlayerAccountID reaches an edition's override.
        const std::optional<core::AccountID> signedIn = sessionAccount();
        return signedIn ? signedIn : GetPlayerAccountID();
    });
}

void MatchModel::ConfigureMatch(const core::GameID& gameID, net::MatchType matchType) {
    GameID = gameID;
    MatchType = matchType;
    HasResigned = false;
    IsViewingResults = false;
    setInitialized(true);
    markDirty();
}

void MatchModel::ConfigureMatch(const core::GameID& gameID,
                                const engine::OrderedMap<std::string, std::string>& options) {
    // With a missing or unknown type the earlier match stays configured, flags and all.
    if (const std::optional<net::MatchType> type = matchTypeOption(options)) ConfigureMatch(gameID, *type);
}

void MatchModel::Uninitialize() {
    // The match type and the results flag keep their values until the next ConfigureMatch. The
    // start data does go, so IsCampaign answers false from here on.
    MatchInitialized = false;
    GameID.reset();
    MatchInitData = nullptr;
    HasResigned = false;
    markDirty();
}

std::optional<core::AccountID> MatchModel::GetPlayerAccountID() const {
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    // An initialized account provider settles the answer; the saved games are asked only when it
    // is missing or not initialized yet.
    if (accounts && accounts->Initialized()) return accounts->SignedInAccountID();
    const auto saves = core::Finder::TryFind<app::SaveMetaDataProvider>();
    if (!saves) return std::nullopt;
    return core::AccountID(saves->GetOfflineGuid(0));
}

engine::SequencePtr MatchModel::BootstrapToPlaymat(engine::Ref<app::Bootstrap> /*bootstrap*/) {
    return commands::Noop();
}

commands::FailableCommandPtr MatchModel::ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> /*gameSession*/,
                                                           int /*retries*/) {
    return commands::Noop() | commands::WithExceptionHandling();
}

commands::CommandPtr MatchModel::StartOfflineMatch(std::shared_ptr<app::MatchInitData> data) {
    // IsCampaign reads its option from this data, so an override that does not store it loses the
    // campaign menu after the match.
    MatchInitData = std::move(data);
    return nullptr;
}

commands::CommandPtr MatchModel::StartOnlineMatch(std::shared_ptr<app::MatchInitData> /*matchInitData*/,
                                                  std::shared_ptr<net::KVRGameSession> /*gameSession*/,
                                                  const std::string& /*playerSessionID*/) {
    return nullptr;
}

engine::Routine MatchModel::PassToNewPlayer(core::AccountID /*newAccountID*/) {
    co_return;
}

bool MatchModel::IsCampaign() const {
    // The comparison is exact: "true" in lower case does not count, and a missing option falls
    // back to the empty text and so to false.
    return MatchInitData && MatchInitData->ValueForOption(data::RVGameOptions::IsCampaign, "") == "True";
}

bool MatchModel::IsOfflineMatch() const {
    // A model that was never configured has the type PBM and so counts as online.
    return MatchType == net::MatchType::Tutorial || MatchType == net::MatchType::Solo ||
           MatchType == net::MatchType::PassAndPlay;
}

commands::CommandPtr MatchModel::GetPostMatchMenuCommand() const {
    IMenuNavigation& menus = MenuNavigation::Navigation();
    // A solo match with the campaign option leads to the campaign menu, and other offline matches
    // lead to the solo one. The results flag matters for online matches only: viewing results
    // leads back to the list of games to continue.
    if (IsOfflineMatch()) return IsCampaign() ? menus.ShowCampaign() : menus.ShowSoloGameType();
    return IsViewingResults ? menus.ShowContinueGame() : menus.ShowGameSelect();
}

commands::CommandPtr MatchModel::GetMatchExitCommand(bool returnToMenu) {
    return std::make_shared<MatchExitTransitionHelper>(engine::Ref<MatchModel>(this), returnToMenu);
}

}  // namespace kvr::match
