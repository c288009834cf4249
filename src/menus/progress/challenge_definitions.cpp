/*
 * Defines how much a single game event is worth to each kind of challenge. Each scoreEvent tests
 * the event's dynamic type and its own conditions, and returns 0 for whatever does not match, so
 * events of other kinds can be passed in freely. Whether a general event belongs to the player is
 * settled when the event is built, not when it is scored.
 */
#include "menus/progress/challenge_definitions.h"

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "net/account/account_provider.h"

namespace kvr::menus {

namespace {

// Capitalized words, unlike the standard library's "true" and "false"; a win with 12 points reads
// "GameFinished(True,12)".
std::string boolText(bool value) {
    return value ? "True" : "False";
}

// A missing provider and a provider without a signed-in account look the same to the caller: no
// value.
std::optional<core::AccountID> signedInAccount() {
    const auto provider = core::Finder::TryFind<net::AccountProvider>();
    return provider ? provider->SignedInAccountID() : std::nullopt;
}

}  // namespace

std::string GameFinished::ToString() const {
    return core::Format("GameFinished({0},{1})", boolText(youWon), points);
}

GeneralEvent::GeneralEvent(std::string generalEvent, const std::optional<core::AccountID>& accountID)
    : generalEvent(std::move(generalEvent)) {
    const auto signedIn = signedInAccount();
    // Both ids must be present before they are compared. Two empty optionals compare equal, so a
    // bare comparison would credit an event without an account to a player who is signed out.
    playerGained = accountID && signedIn && *accountID == *signedIn;
}

std::string GeneralEvent::ToString() const {
    return core::Format("GeneralEvent({0},{1})", generalEvent, boolText(playerGained));
}

BaseChallengeDefinition::BaseChallengeDefinition(std::int32_t id, std::string locKey, std::string icon,
                                                 std::int32_t amount)
    : ChallengeDefinition(id, amount), locKey(std::move(locKey)), icon(std::move(icon)) {}

std::string BaseChallengeDefinition::Name() const {
    return core::L::LT(locKey, Required);
}

GeneralChallenge::GeneralChallenge(std::int32_t id, std::string locKey, std::string icon, std::string generalEvent,
                                   std::int32_t amount)
    : BaseChallengeDefinition(id, std::move(locKey), std::move(icon), amount), generalEvent(std::move(generalEvent)) {}

// The event's name must match exactly, including case, and playerGained must be set.
std::int32_t GeneralChallenge::scoreEvent(const ChallengeEvent& event) {
    const auto* general = dynamic_cast<const GeneralEvent*>(&event);
    return general && general->playerGained && general->generalEvent == generalEvent ? 1 : 0;
}

std::int32_t WinAGame::scoreEvent(const ChallengeEvent& event) {
    const auto* finished = dynamic_cast<const GameFinished*>(&event);
    return finished && finished->youWon ? 1 : 0;
}

WinWithXOrMorePoints::WinWithXOrMorePoints(std::int32_t id, std::string locKey, std::string icon, std::int32_t points,
                                           std::int32_t amount)
    : BaseChallengeDefinition(id, std::move(locKey), std::move(icon), amount), points(points) {}

// The text gets the points threshold instead of the base class's Required: with points 50 and
// amount 4, the argument is 50.
std::string WinWithXOrMorePoints::Name() const {
    return core::L::LT(locKey, points);
}

// The threshold is inclusive: with points at 20, a win with 20 scores 2 and a win with 19 scores
// 0. A lost game scores 0 whatever its points.
std::int32_t WinWithXOrMorePoints::scoreEvent(const ChallengeEvent& event) {
    const auto* finished = dynamic_cast<const GameFinished*>(&event);
    return finished && finished->youWon && finished->points >= points ? 2 : 0;
}

WinCampaignGame::WinCampaignGame(std::int32_t id, std::string locKey, std::string icon, std::int32_t amount,
                                 std::string scenario)
    : BaseChallengeDefinition(id, std::move(locKey), std::move(icon), amount), Scenario(std::move(scenario)) {}

// Scenario is both the value compared here and the text that Name returns, so changing it for
// display also changes which games count.
std::int32_t WinCampaignGame::scoreEvent(const ChallengeEvent& event) {
    const auto* finished = dynamic_cast<const CampaignGameFinishedEvent*>(&event);
    return finished && finished->youWon && finished->scenario == Scenario ? 2 : 0;
}

ComplexChallenge::ComplexChallenge(std::int32_t id, std::int32_t complexID, std::string name, std::string icon,
                                   std::int32_t amount)
    : ChallengeDefinition(id, amount), complexEventID(complexID), name(std::move(name)), icon(std::move(icon)) {}

// Takes a bare icon name: "dice" becomes "ChallengeIcons/dice". BaseChallengeDefinition returns
// its icon unchanged and so needs the whole path.
std::string ComplexChallenge::Icon() const {
    return core::Format("ChallengeIcons/{0}", icon);
}

std::int32_t ComplexChallenge::scoreEvent(const ChallengeEvent& event) {
    const auto* complex = dynamic_cast<const ComplexEvent*>(&event);
    return complex && complex->EventID == complexEventID ? 1 : 0;
}

}  // namespace kvr::menus
