#include "menus/progress/challenges.h"

#include <limits>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "data/attributes/rv_attributes.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "match/model/match_model.h"
#include "menus/progress/challenge_achievements.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"

namespace kvr::menus {

using engine::Value;

namespace {

constexpr int devicesSwitchedAt = 6;

std::string progressAddress(const std::string& client) {
    return app::Prefs::Get().ChallengeURL.Get().value_or("") + "progress?client=" + client;
}

/// What the service holds, entry by entry: an entry without an integer key and value is logged and left out.
/// None for text that is no object.
std::optional<SyncChallenges> readServiceProgress(std::string_view text) {
    Value answer;
    try {
        answer = Value::FromJson(text);
    } catch (const engine::FormatException& error) {
        engine::Log::Warning(std::string("[Challenges] the service's progress does not read: ") + error.what());
        return std::nullopt;
    }
    if (!answer.Is<Value::Map>()) {
        engine::Log::Warning("[Challenges] the service's progress is no object");
        return std::nullopt;
    }
    SyncChallenges read;
    const Value& progress = answer["progress"];
    if (!progress.Is<Value::List>()) {
        if (!progress.IsNull()) engine::Log::Warning("[Challenges] the service's progress holds no list");
        return read;
    }
    const auto fits = [](const Value& value) {
        return value.IsInteger() && value.Integer() >= std::numeric_limits<std::int32_t>::min() &&
               value.Integer() <= std::numeric_limits<std::int32_t>::max();
    };
    for (const Value& entry : progress.As<Value::List>()) {
        if (!fits(entry["key"]) || !fits(entry["value"])) {
            engine::Log::Warning("[Challenges] skipping an entry of the service's progress without key or value");
            continue;
        }
        read.progress.push_back(
            {static_cast<std::int32_t>(entry["key"].Integer()), static_cast<std::int32_t>(entry["value"].Integer())});
    }
    return read;
}

}  // namespace

void Challenges::Describe(engine::Type<Challenges>& type) {
    type.Base<Component>()
        .Named("wux.src.challenges.Challenges")
        .Operation("CheatResetChallenges", &Challenges::CheatResetChallenges);
}

bool Challenges::ChallengesActive() {
    const auto type = core::Finder::FindOrThrow<match::MatchModel>()->MatchType;
    return type != net::MatchType::Tutorial && type != net::MatchType::PassAndPlay;
}

std::int32_t Challenges::GetLevel() {
    return app::Prefs::GetLastAccountInt("SelectedTray", -1);
}

std::int32_t Challenges::GetServerLevel() {
    const auto provider = core::Finder::TryFind<net::AccountProvider>();
    if (!provider || !provider->Initialized() || !provider->Account()) return -1;
    return provider->Account()->GetAttribute(data::RVAttributes::Level)->Value().value_or(-1);
}

bool Challenges::SwitchedDevices() const {
    int unshown = 0;
    for (const ChallengeDefinitionPtr& definition : Definitions()) {
        if (definition->Completed() && !definition->LastCheckedProgressCompleted() && ++unshown >= devicesSwitchedAt) {
            return true;
        }
    }
    return false;
}

std::vector<ChallengeDefinitionPtr> Challenges::ActiveChallenges() {
    // Progress from another device is shown all at once, not counted up one challenge at a time.
    if (SwitchedDevices()) MarkAllProgressAsChecked();
    std::vector<ChallengeDefinitionPtr> active;
    bool specialMet = false;
    for (const ChallengeDefinitionPtr& definition : Definitions()) {
        if (static_cast<int>(active.size()) >= NumberOfChallengesActive()) break;
        if (definition->LastCheckedProgressCompleted()) continue;
        if (definition->HasTag(Special)) {
            if (specialMet) continue;
            specialMet = true;
        }
        active.push_back(definition);
    }
    return active;
}

void Challenges::AttemptAchievementCompletion(const ChallengeDefinitionPtr& definition) {
    ChallengeAchievements::UnlockAchievement(*definition);
}

engine::Routine Challenges::post(ChallengeValues values) {
    net::WebRequestOptions options =
        online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without, {{"Content-Type", "application/json"}});
    // Signed out, the header goes empty rather than as the token's text "null"; the token is the one of the moment
    // the request goes out.
    options.requestInitializer = [secure = std::move(options.requestInitializer)](engine::WebRequest& request) {
        secure(request);
        const bool signedIn = online::PlatformProvider::Token() != nullptr;
        request.headers.Set("kvr_platform_token", signedIn ? online::PlatformProvider::TokenString() : std::string());
    };
    const auto request = std::make_shared<net::SubmitWWWPostingJSON>(
        progressAddress(core::ClientVersion::Client()),
        net::Payload(std::make_shared<SyncChallenges>(values, GetLevel())), std::move(options));
    co_yield request;
    if (request->Status().Failed()) {
        engine::Log::Warning("[Challenges] the challenge service did not take the progress: " +
                             request->Status().ToString());
        co_return;
    }
    SyncSucceeded();
}

engine::Routine Challenges::SendSyncChallengesToServer(ChallengeValues deltas, std::int32_t /*level*/) {
    // The level is read again when the body is built.
    return post(std::move(deltas));
}

engine::Routine Challenges::ResetChallengesOnServer() {
    if (!online::PlatformProvider::Token()) co_return;
    ChallengeValues zeros;
    for (const ChallengeDefinitionPtr& definition : Definitions()) zeros.insert_or_assign(definition->ChallengeID(), 0);
    // Not beside a synchronisation: its answer would be taken for that one's.
    co_yield OfflineChallenges::WaitForExchange();
    const auto holding = OfflineChallenges::HoldExchange();
    co_yield post(std::move(zeros));
}

void Challenges::CheatResetChallenges() {
    StartRoutine(ResetChallengesOnServer());
}

void Challenges::CheatChallengeToActive(std::int32_t targetChallengeId) {
    for (const ChallengeDefinitionPtr& definition : Definitions()) definition->Load(0, 0, 0);
    StartRoutine(ResetChallengesOnServer());
    for (const ChallengeDefinitionPtr& definition : Definitions()) {
        if (definition->ChallengeID() >= targetChallengeId) break;
        definition->Load(definition->Required, definition->Required, 0);
    }
    TryToSyncProgressWithServer();
}

commands::CommandPtr Challenges::ReadProgressFromServer(std::string client) {
    return commands::AsCommand([](engine::Ref<Challenges> tracker, std::string client) -> engine::Routine {
        if (app::Prefs::Get().ChallengeURL.Get().value_or("").empty()) {
            tracker->LoadFromDictionary(std::nullopt);
            tracker->TryToSyncProgressWithServer();
            co_return;
        }
        // Not while a post is out: what the service holds would not yet show it, and the merge would take it again.
        co_yield OfflineChallenges::WaitForExchange();
        const auto request = std::make_shared<net::KvrWebRequestCommand>(
            progressAddress(client), "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With));
        {
            const auto holding = OfflineChallenges::HoldExchange();
            co_yield request;
        }
        const net::WebResponseData& response = request->Response();
        // A request that got no whole answer (no network, no service, a body cut short) loads nothing and sends
        // nothing. An error status is an answer: the stored progress loads and what was gained here is still sent.
        if (request->Status().Failed() && request->Status().Code != net::KvrWebRequestCommand::ErrorCodes::HttpError) {
            engine::Log::Warning("[Challenges] the challenge progress could not be read: " +
                                 response.ErrorMessage.value_or(std::to_string(response.Code)));
            co_return;
        }
        if (!tracker) co_return;
        tracker->LoadFromDictionary(response.Code == 200 ? readServiceProgress(response.Text().value_or(""))
                                                         : std::nullopt);
        tracker->TryToSyncProgressWithServer();
    }(this, std::move(client)));
}

namespace ChallengeUtil {

bool HasCompletedChallenge(const std::string& scenarioName) {
    return core::Finder::FindOrThrow<OfflineChallenges>()->IsChallengeComplete(scenarioName);
}

void MarkChallengeComplete(const std::string& scenarioName) {
    const auto tracker = core::Finder::FindOrThrow<Challenges>();
    CampaignGameFinishedEvent(true, scenarioName).FireWithoutCheck();
    SaveProgressEvent().FireWithoutCheck();
    for (const ChallengeDefinitionPtr& definition : tracker->ActiveChallenges()) {
        if (definition->Name() != scenarioName) continue;
        definition->MarkProgressAsChecked();
        // The save above came before the mark, and a synchronisation the service refuses stores nothing: without
        // this the next start would read the scenario as not done.
        tracker->SaveProgress();
        break;
    }
    tracker->TryToSyncProgressWithServer();
}

void MarkAllChallengesComplete() {
    const auto tracker = core::Finder::FindOrThrow<Challenges>();
    for (const ChallengeDefinitionPtr& definition : tracker->ActiveChallenges()) {
        CampaignGameFinishedEvent(true, definition->Name()).FireWithoutCheck();
        definition->MarkProgressAsChecked();
    }
    SaveProgressEvent().FireWithoutCheck();
    tracker->TryToSyncProgressWithServer();
}

}  // namespace ChallengeUtil

}  // namespace kvr::menus
