/*
 * Counts the events of matches into challenge progress, keeps that progress per account in the
 * preferences and exchanges the gains with the challenge service. A fired event is scored into
 * `TurnProgress`, then offered to the current match's complex events; a save event moves
 * `TurnProgress` into `Progress` and writes the preferences. After `LoadChallenges`, the
 * definitions and `challengesModel` share the same model objects, so a change made through a
 * definition is what `SaveProgress` writes. `ResetChallenges` breaks that link, so a load has to
 * follow it before the next save. Exchanges take turns through one global `SyncExchange`, and
 * `LastSyncedProgress` rises by what was sent once the service has accepted it.
 */
#include "menus/progress/offline_challenges.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>

#include "commands/base/command.h"
#include "commands/runners/command_util.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/base/value.h"
#include "engine/types/field_data.h"
#include "menus/progress/level_util.h"
#include "net/json/json.h"

namespace kvr::menus {

using engine::Value;

void ChallengeModel::Describe(engine::Type<ChallengeModel>& type) {
    type.Named("kvr.core.challenges.ChallengeModel")
        .Field("ChallengeID", &ChallengeModel::ChallengeID)
        .Field("Progress", &ChallengeModel::Progress)
        .Field("LastCheckedProgress", &ChallengeModel::LastCheckedProgress)
        .Field("LastSyncedProgress", &ChallengeModel::LastSyncedProgress);
}

void ChallengesModel::Describe(engine::Type<ChallengesModel>& type) {
    // `readStoredModels` looks the list up by this field name, so the two must change together.
    type.Named("kvr.core.challenges.ChallengesModel").Field("challenges", &ChallengesModel::challenges);
}

void SyncChallengeData::Describe(engine::Type<SyncChallengeData>& type) {
    type.Named("kvr.core.challenges.SyncChallengeData")
        .Field("key", &SyncChallengeData::key)
        .Field("value", &SyncChallengeData::value);
}

void SyncChallenges::Describe(engine::Type<SyncChallenges>& type) {
    type.Named("kvr.core.challenges.SyncChallenges")
        .Field("progress", &SyncChallenges::progress)
        .Field("level", &SyncChallenges::Level);
}

// Flattens the map into a list of key and value pairs, in the map's order.
SyncChallenges::SyncChallenges(const ChallengeValues& values, std::int32_t level) : Level(level) {
    for (const auto& [key, value] : values) progress.push_back({key, value});
}

void ResetChallenges::Describe(engine::Type<ResetChallenges>& type) {
    type.Named("kvr.core.challenges.ResetChallenges")
        .Field("progress", &ResetChallenges::progress)
        .Field("level", &ResetChallenges::Level);
}

void SyncChallengesSuccess::Describe(engine::Type<SyncChallengesSuccess>& type) {
    type.Named("kvr.core.challenges.SyncChallengesSuccess").Base<net::NetworkMessageEvent>();
}

void MatchEndedWithoutEventState::Describe(engine::Type<MatchEndedWithoutEventState>& type) {
    type.Field("failed", &MatchEndedWithoutEventState::failed);
}

void NEventsInOneGameState::Describe(engine::Type<NEventsInOneGameState>& type) {
    type.Field("numberLeft", &NEventsInOneGameState::numberLeft);
}

namespace ComplexEventState {

// The event templates in the header call these overloads from `WriteState` and `ReadState`, so a
// new kind of state needs its own pair here.
std::string Write(const MatchEndedWithoutEventState& state) {
    return engine::FieldJson::Write(state);
}

std::string Write(const NEventsInOneGameState& state) {
    return engine::FieldJson::Write(state);
}

void Read(std::string_view json, MatchEndedWithoutEventState& state) {
    engine::FieldJson::Overwrite(json, state);
}

void Read(std::string_view json, NEventsInOneGameState& state) {
    engine::FieldJson::Overwrite(json, state);
}

}  // namespace ComplexEventState

namespace {

/// The parts of a text between the delimiters; splitting empty text gives one empty part.
std::vector<std::string_view> splitOn(std::string_view text, std::string_view delimiter) {
    // The parts are views into `text`, which must outlive them.
    std::vector<std::string_view> parts;
    // Ends by the return inside. The delimiter must not be empty, or `at` would stop advancing. A
    // delimiter at the very end gives a last, empty part.
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(delimiter, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + delimiter.size();
    }
}

// Callers add in 64 bits and narrow here, so a sum stops at the limit instead of wrapping:
// 2147483647 plus 5 stays 2147483647.
std::int32_t clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// The stored models, entry by entry: one that does not read is logged and left out, and one that repeats an id is
/// logged and takes the place of the earlier one. None for text that is no object with a list of challenges.
std::optional<std::vector<ChallengeModelPtr>> readStoredModels(std::string_view text) {
    // Points into `stored`, which is therefore declared outside the try block and lives as long as
    // the loop below.
    const Value* list = nullptr;
    Value stored;
    try {
        stored = Value::FromJson(text);
        list = stored["challenges"].Is<Value::List>() ? &stored["challenges"] : nullptr;
    } catch (const engine::FormatException& error) {
        engine::Log::Warning(std::string("[OfflineChallenges] deserialize exception: ") + error.what());
        return std::nullopt;
    }
    if (!list) {
        engine::Log::Warning("[OfflineChallenges] deserialize exception: the stored progress holds no challenges");
        return std::nullopt;
    }
    std::vector<ChallengeModelPtr> models;
    // Challenge id to index in `models`. Stored ids 4, 7, 4 give two models, with the second 4 at
    // index 0.
    std::map<std::int32_t, std::size_t> positions;
    for (const Value& entry : list->As<Value::List>()) {
        try {
            auto model = std::make_shared<ChallengeModel>();
            if (!entry.Is<Value::Map>() || !engine::FieldJson::Overwrite(entry.ToJson(), *model)) {
                throw engine::FormatException("not an object");
            }
            // `models.size()` is taken before the push, so it is the index the new model will get.
            const auto [at, added] = positions.try_emplace(model->ChallengeID, models.size());
            if (added) {
                models.push_back(std::move(model));
                continue;
            }
            engine::Log::Warning("[OfflineChallenges] challenge " + std::to_string(model->ChallengeID) +
                                 " is stored twice; keeping the last");
            models[at->second] = std::move(model);
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("[OfflineChallenges] skipping a stored challenge: ") + error.what());
        }
    }
    return models;
}

// Before the first login the account is empty, and the key is the bare suffix.
std::string progressKey(const std::string& account) {
    return account + OfflineChallenges::ProgressPrefKey;
}

/// The one exchange with the challenge service that may run.
struct SyncExchange {
    // Works as a lock: set by the command below or by `HoldExchange`, and released by the guard of
    // whichever set it.
    bool running = false;
    // Cleared as an exchange begins and set by `SyncSucceeded`.
    bool accepted = false;
};

}  // namespace

/// One exchange with the challenge service. It waits for the one before it, and then sends the gains of that moment.
class SyncChallengeProgress final : public commands::Command {
public:
    explicit SyncChallengeProgress(engine::Ref<OfflineChallenges> tracker) : tracker(std::move(tracker)) {}

private:
    engine::Routine execute() override {
        // The flag is shared by the whole app, so this also waits for an exchange started by
        // another tracker.
        auto& exchange = engine::Global<SyncExchange>::Get();
        while (exchange.running) co_yield engine::NextFrame;
        // The wait can span many frames, and the tracker may be gone by the end of it.
        if (!tracker) co_return;
        // There is no yield between the end of the wait and this claim, so no other routine gets a
        // turn in between.
        exchange = {.running = true, .accepted = false};
        // Releases the exchange on each way out, the early returns included. `TryGet` covers a
        // global that no longer exists.
        const engine::ScopeGuard done([] {
            if (auto* running = engine::Global<SyncExchange>::TryGet()) running->running = false;
        });
        // Account and gains are taken before the post, because both can change while it is out.
        const std::string account = OfflineChallenges::LastAccount();
        const ChallengeValues deltas = tracker->unsentDeltas();
        // A level the service does not have yet is worth a post even without gains.
        if (deltas.empty() && tracker->GetServerLevel() == tracker->GetLevel()) co_return;
        co_yield tracker->SendSyncChallengesToServer(deltas, tracker->GetLevel());
        // Without acceptance `LastSyncedProgress` stays as it was, so the next exchange computes
        // the same gains again.
        if (!engine::Global<SyncExchange>::Get().accepted) co_return;
        // What was gained while the post was out stays unsent, and another account's models are its stored ones.
        // The tracker that holds the account's models now may be a newer one than the one that sent.
        const auto live = core::Finder::TryFind<OfflineChallenges>();
        if (live && OfflineChallenges::LastAccount() == account) {
            for (const auto& [id, delta] : deltas) {
                if (const auto definition = live->Find(id)) {
                    // Adds what was sent instead of copying `Progress`. With progress 12 and 5
                    // synchronised, 7 is sent; if progress reaches 14 meanwhile, the synchronised
                    // value becomes 12 and the next exchange sends 2.
                    definition->SetLastSyncedProgress(clamped(std::int64_t{definition->LastSyncedProgress()} + delta));
                }
            }
            live->SaveProgress();
        } else {
            StoredChallenges::AddSynced(account, deltas);
        }
    }

    engine::Ref<OfflineChallenges> tracker;
};

// The model starts with its counters at zero, and loading a stored model puts another object in
// its place.
ChallengeDefinition::ChallengeDefinition(std::int32_t id, std::int32_t amount)
    : Required(amount), model(std::make_shared<ChallengeModel>(ChallengeModel{.ChallengeID = id})) {}

// With progress 10, 6 synchronised and 9 on the other side, 3 were gained there and the result is
// 13. With 4 there nothing was gained and 10 stays. With local progress 2 and 9 there, the sum is
// 5, so the other side's 9 wins.
std::int32_t ChallengeDefinition::MergedProgress(std::int32_t otherProgress) const {
    const std::int64_t gainedThere = std::max<std::int64_t>(0, std::int64_t{otherProgress} - LastSyncedProgress());
    return clamped(std::max<std::int64_t>(otherProgress, std::int64_t{Progress()} + gainedThere));
}

// Commits the match's gains. Clearing `TurnProgress` keeps a second save from adding them again.
void ChallengeDefinition::Save() {
    SetProgress(clamped(std::int64_t{Progress()} + TurnProgress));
    TurnProgress = 0;
}

bool ChallengeDefinition::HasTag(std::string_view tag) const {
    return std::ranges::find(tags, tag) != tags.end();
}

// The first tag with the header decides, so "GooglePlay-abc" gives "abc".
std::string ChallengeDefinition::GetGooglePlayID() const {
    for (const std::string& tag : tags) {
        if (tag.starts_with(googlePlayHeader)) return tag.substr(std::string_view(googlePlayHeader).size());
    }
    return "";
}

// Writes into the model the definition already has, while the overload taking a pointer replaces
// the model object.
void ChallengeDefinition::Load(std::int32_t progress, std::int32_t lastChecked, std::int32_t lastSynced) {
    SetProgress(progress);
    SetLastCheckedProgress(lastChecked);
    SetLastSyncedProgress(lastSynced);
}

std::string ChallengeDefinition::ToString() const {
    return "[" + engine::TypeOf(typeid(*this)).name + ", ChallengeID=" + std::to_string(ChallengeID()) +
           ", Progress=" + std::to_string(Progress()) +
           ", LastCheckedProgress=" + std::to_string(LastCheckedProgress()) +
           ", LastSyncedProgress=" + std::to_string(LastSyncedProgress()) + "]";
}

// Dropped by the tracker while challenges are not active, unlike `FireWithoutCheck`.
void ChallengeEvent::Fire() const {
    core::Finder::FindOrThrow<OfflineChallenges>()->FireEvent(*this, false);
}

void ChallengeEvent::FireWithoutCheck() const {
    core::Finder::FindOrThrow<OfflineChallenges>()->FireEvent(*this, true);
}

// A won game in scenario X reads "CampaignGameFinishedEvent(True,X)".
std::string CampaignGameFinishedEvent::ToString() const {
    return "CampaignGameFinishedEvent(" + std::string(youWon ? "True" : "False") + "," + scenario + ")";
}

void OfflineChallenges::OnCreate() {
    // From now on the match library's starts of matches reach the tracker.
    match::MenuNavigation::SetProgression(std::make_shared<ChallengeProgression>());
    // The definitions must exist before the stored models are loaded, since `LoadChallenges`
    // matches the models to them by id.
    ResetChallenges();
    LoadComplexEvents();
    LoadChallenges();
}

std::string OfflineChallenges::LastAccount() {
    return core::KVRPlayerPrefs::GetString(LastAccountKey, "");
}

// Scoring comes first, then save or revert, then the complex events. A complex event whose
// condition holds fires itself, which runs this method again inside the outer call.
void OfflineChallenges::FireEvent(const ChallengeEvent& event, bool bypassCheck) {
    if (!ChallengesActive() && !bypassCheck) return;
    const bool saving = dynamic_cast<const SaveProgressEvent*>(&event) != nullptr;
    const bool reverting = dynamic_cast<const RevertProgressEvent*>(&event) != nullptr;
    // Lists first: a complex event that fires re-enters here.
    for (const ChallengeDefinitionPtr& definition : ActiveChallenges()) {
        definition->TurnProgress = clamped(std::int64_t{definition->TurnProgress} + definition->scoreEvent(event));
        // `Progress` leaves out `TurnProgress`: with 10 required, 8 committed and 3 gained in this
        // match, nothing is raised yet. Once complete, an active challenge raises this at every
        // scored event.
        if (definition->Progress() >= definition->Required) challengeCompleted.Raise();
        // The save event has been scored by now, so whatever it adds is committed too. A revert
        // throws its own score away with the rest.
        if (saving) definition->Save();
        if (reverting) definition->Revert();
    }
    if (currentMatch) {
        std::vector<ComplexEventPtr> table;
        // Indexing adds an empty table for a match that has none. The shared pointers copied here
        // keep the events alive through re-entry.
        for (const auto& [id, complex] : complexEvents[*currentMatch]) table.push_back(complex);
        for (const ComplexEventPtr& complex : table) complex->Process(event);
    }
    // Written last, so that the stored text includes what the complex events made of this event.
    if (saving) SaveProgress();
}

void OfflineChallenges::SaveProgress() {
    // Both keys follow the stored last account, so a switch of accounts has to save before it
    // changes that preference.
    const std::string account = LastAccount();
    core::KVRPlayerPrefs::SetString(account + EventsPrefKey, complexEventText());
    core::KVRPlayerPrefs::SetString(progressKey(account), net::JSON::ToJSON(challengesModel));
    core::KVRPlayerPrefs::Save();
}

// One delimiter for each level of nesting: `$|$` between matches, `$>$` after the match id, `$,$`
// between events and `$:$` between an event's id and its state. `LoadComplexEvents` splits in the
// same order, so a state must not contain these marks.
std::string OfflineChallenges::complexEventText() const {
    std::vector<std::string> sections;
    for (const auto& [game, table] : complexEvents) {
        std::vector<std::string> events;
        for (const auto& [id, complex] : table) events.push_back(std::to_string(id) + "$:$" + complex->WriteState());
        sections.push_back(game.ToString() + "$>$" + core::Strings::Join(events, "$,$"));
    }
    return core::Strings::Join(sections, "$|$");
}

void OfflineChallenges::SetDefinitions(std::vector<ChallengeDefinitionPtr> value) {
    // The index is built aside and both members are replaced at the end, so a repeated id throws
    // with the old definitions still in place.
    std::map<std::int32_t, ChallengeDefinitionPtr> byID;
    for (const ChallengeDefinitionPtr& definition : value) {
        if (!byID.emplace(definition->ChallengeID(), definition).second) {
            throw engine::ArgumentException("Challenge " + std::to_string(definition->ChallengeID()) +
                                            " is defined twice.");
        }
    }
    definitions = std::move(value);
    challengesByID = std::move(byID);
}

// Null for an unknown id, which callers must expect, because stored and received ids need not be
// defined here.
ChallengeDefinitionPtr OfflineChallenges::Find(std::int32_t id) const {
    const auto found = challengesByID.find(id);
    return found == challengesByID.end() ? nullptr : found->second;
}

// Counts what the player has been shown: a challenge that reached its amount is left out until
// `MarkAllProgressAsChecked`.
int OfflineChallenges::CompletedChallenges() const {
    return static_cast<int>(std::ranges::count_if(definitions, &ChallengeDefinition::LastCheckedProgressCompleted));
}

bool OfflineChallenges::IsChallengeComplete(const std::string& name) const {
    return std::ranges::any_of(definitions, [&](const ChallengeDefinitionPtr& definition) {
        return definition->LastCheckedProgressCompleted() && definition->Name() == name;
    });
}

// `challengesModel` still holds the earlier models after this, until `LoadChallenges` rebuilds it.
void OfflineChallenges::ResetChallenges() {
    SetDefinitions(Queue());
}

void OfflineChallenges::LoadProgress() {
    LoadComplexEvents();
    LoadChallenges();
}

// Of events that share an id, the last one stays.
ComplexEventTable OfflineChallenges::freshTable() {
    ComplexEventTable table;
    for (ComplexEventPtr& complex : InitialComplexEvents())
        table.insert_or_assign(complex->EventID, std::move(complex));
    return table;
}

void OfflineChallenges::MatchStarted(const core::GameID& gameID) {
    SwitchToMatch(gameID);
    // A match resumed from the preferences already has its table by now and keeps its state; a new
    // one starts from the initial events.
    if (!complexEvents.contains(gameID)) complexEvents.emplace(gameID, freshTable());
    // Fired once the match is set. It clears the `TurnProgress` of active challenges, so
    // uncommitted gains of an earlier match do not count in this one.
    RevertProgressEvent().Fire();
}

// Unlike `MatchStarted`, this creates no fresh table and leaves `TurnProgress` alone.
void OfflineChallenges::SwitchToMatch(const core::GameID& gameID) {
    currentMatch = gameID;
    LoadComplexEvents();
    LoadChallenges();
}

void OfflineChallenges::SwitchAccount(const core::AccountID& accountID) {
    // Has to come first, while the last account is still the one this progress belongs to.
    SaveProgress();
    const std::string last = LastAccount();
    const bool firstLogin = last.empty();
    std::vector<ChallengeDefinitionPtr> signedOut;
    if (firstLogin) {
        // Keeps the definitions with the progress made before login, which is merged into the
        // account's own below.
        signedOut = definitions;
        ResetChallenges();
        // Cleared because that progress moves to the account.
        core::KVRPlayerPrefs::SetString(progressKey(""), "");
    } else if (last != accountID.ToString()) {
        // Progress of one account is not merged into another; the new one starts from fresh
        // definitions and its own stored models.
        ResetChallenges();
        WipeChallengeRelatedAccountIndependentPrefs();
    }
    // Both loads below read the last account, so it must be set before them.
    core::KVRPlayerPrefs::SetString(LastAccountKey, accountID.ToString());
    LoadComplexEvents();
    LoadChallenges();
    if (!firstLogin) {
        // A restart must find the account it left, or its gains would go to the one before.
        core::KVRPlayerPrefs::Save();
        return;
    }
    for (const ChallengeDefinitionPtr& old : signedOut) {
        // If the account had 5 stored and none synchronised, and 3 were gained before login, the
        // merge gives 8.
        if (const auto definition = Find(old->ChallengeID())) definition->CombineProgress(old->Progress());
    }
    SaveProgress();
}

void OfflineChallenges::LoadComplexEvents() {
    const std::string text = core::KVRPlayerPrefs::GetString(LastAccount() + EventsPrefKey, "");
    // With nothing stored, the tables in memory stay as they are.
    if (text.empty()) return;
    for (const std::string_view section : splitOn(text, "$|$")) {
        const std::size_t split = section.find("$>$");
        if (split == std::string_view::npos) {
            engine::Log::Warning("[OfflineChallenges] skipping a stored match without events");
            continue;
        }
        std::optional<core::GameID> game;
        try {
            game = core::GameID::CreateID(section.substr(0, split));
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("[OfflineChallenges] skipping a stored match: ") + error.what());
            continue;
        }
        auto [table, made] = complexEvents.try_emplace(*game);
        // The text holds ids and states but not the kinds of events, so the objects must exist
        // before states are read into them. A table already in memory keeps its objects.
        if (made) table->second = freshTable();
        for (const std::string_view part : splitOn(section.substr(split + 3), "$,$")) {
            // A match without events is written with nothing after `$>$`, which splits into one
            // empty part.
            if (part.empty()) continue;
            const std::size_t colon = part.find("$:$");
            // A missing `$:$` and an id that is no number both end as no id.
            const auto id =
                colon == std::string_view::npos ? std::nullopt : core::Strings::TryParseInt(part.substr(0, colon));
            if (!id) {
                engine::Log::Warning("[OfflineChallenges] skipping a stored event without an id");
                continue;
            }
            const auto* complex = table->second.TryGet(*id);
            // A stored id that is not among this match's events is passed over.
            if (!complex) continue;
            try {
                (*complex)->ReadState(part.substr(colon + 3));
            } catch (const std::exception& error) {
                engine::Log::Warning("[OfflineChallenges] skipping stored event " + std::to_string(*id) + ": " +
                                     error.what());
            }
        }
    }
}

void OfflineChallenges::LoadChallenges() {
    const std::string text = core::KVRPlayerPrefs::GetString(progressKey(LastAccount()), "");
    // Rebuilt from scratch, so that repeated loads do not pile up models.
    challengesModel = {};
    const auto stored = text.empty() ? std::nullopt : readStoredModels(text);
    // Nothing stored, or nothing readable: the definitions keep the progress they have, and their
    // models become the ones to save.
    if (!stored) {
        for (const ChallengeDefinitionPtr& definition : definitions) challengesModel.Add(definition->GetModel());
        return;
    }
    std::set<std::int32_t> loaded;
    for (const ChallengeModelPtr& model : *stored) {
        const auto definition = Find(model->ChallengeID);
        if (!definition) {
            // A stored challenge without a definition is carried along, so the next save writes it
            // back instead of losing it.
            challengesModel.Add(model);
            continue;
        }
        definition->Load(model);
        // Taken from the definition after loading, because `AugmentModelOnLoad` may return a
        // different object, and the shared one must be listed.
        challengesModel.Add(definition->GetModel());
        loaded.insert(model->ChallengeID);
    }
    // Challenges missing from the stored text follow at the end: stored 1 and 9 with 1 and 2
    // defined gives 1, 9, 2.
    for (const ChallengeDefinitionPtr& definition : definitions) {
        if (!loaded.contains(definition->ChallengeID())) challengesModel.Add(definition->GetModel());
    }
}

void OfflineChallenges::LoadFromDictionary(const std::optional<SyncChallenges>& syncChallenges) {
    // The stored state is loaded first, since the merge needs the account's progress and its last
    // synchronised values.
    LoadComplexEvents();
    LoadChallenges();
    if (!syncChallenges) return;
    for (const SyncChallengeData& entry : syncChallenges->progress) {
        const auto definition = Find(entry.key);
        if (!definition || entry.value < 0) {
            engine::Log::Warning("[OfflineChallenges] skipping the service's progress of challenge " +
                                 std::to_string(entry.key));
            continue;
        }
        // Must come before the synchronised value changes, because the merge measures the
        // service's gain against the old one. Progress 10 with 6 synchronised and 9 from the
        // service becomes 13, which leaves 4 to send.
        definition->CombineProgress(entry.value);
        // The service holds that value now, so only what is gained beyond it goes there again.
        definition->SetLastSyncedProgress(entry.value);
    }
    SaveProgress();
}

ChallengeValues OfflineChallenges::unsentDeltas() {
    challengeDeltas.clear();
    // Walks a copy, so the loop holds even if the achievement hook changes the definitions.
    for (const ChallengeDefinitionPtr& definition : std::vector(definitions)) {
        const std::int64_t delta = std::int64_t{definition->Progress()} - definition->LastSyncedProgress();
        // Equal or lower progress sends nothing, so a gain in the result is positive.
        if (delta > 0) challengeDeltas.insert_or_assign(definition->ChallengeID(), clamped(delta));
        // Tried on every call for a challenge shown as complete, whether or not it has gains to
        // send.
        if (definition->HasTag(SteamAchievement) && definition->LastCheckedProgressCompleted()) {
            AttemptAchievementCompletion(definition);
        }
    }
    return challengeDeltas;
}

void OfflineChallenges::TryToSyncProgressWithServer() {
    commands::CommandUtil::Execute(std::make_shared<SyncChallengeProgress>(this));
}

// Just sets the flag; the waiting command raises the synchronised values once the send routine
// ends.
void OfflineChallenges::SyncSucceeded() {
    engine::Global<SyncExchange>::Get().accepted = true;
}

// Takes no hold itself, so the caller should call `HoldExchange` before yielding again.
engine::Routine OfflineChallenges::WaitForExchange() {
    while (engine::Global<SyncExchange>::Get().running) co_yield engine::NextFrame;
}

engine::ScopeGuard<std::function<void()>> OfflineChallenges::HoldExchange() {
    // Claims without looking whether an exchange is running, so `WaitForExchange` must come first.
    engine::Global<SyncExchange>::Get() = {.running = true, .accepted = false};
    return engine::ScopeGuard<std::function<void()>>([] {
        if (auto* running = engine::Global<SyncExchange>::TryGet()) running->running = false;
    });
}

// Completed challenges start to count for `CompletedChallenges` here.
void OfflineChallenges::MarkAllProgressAsChecked() {
    for (const ChallengeDefinitionPtr& definition : definitions) definition->MarkProgressAsChecked();
    SaveProgress();
}

void OfflineChallenges::CheatChallengeProgress(std::int32_t progress, int start, int end) {
    const int count = static_cast<int>(definitions.size());
    // `start` and `end` count from 1 and both are included: 2 to 4 covers indexes 1 to 3. Values
    // outside the list are cut to it.
    for (int index = std::max(0, start - 1); index < std::min(count, end); ++index) {
        const ChallengeDefinitionPtr& definition = definitions[index];
        definition->SetProgress(std::clamp(progress, 0, definition->Required));
    }
    SaveProgress();
}

// Null for a match without a table. The pointer stays valid when other matches are added, as map
// entries do not move.
const ComplexEventTable* OfflineChallenges::MatchTable(const core::GameID& gameID) const {
    const auto found = complexEvents.find(gameID);
    return found == complexEvents.end() ? nullptr : &found->second;
}

namespace StoredChallenges {

void AddSynced(const std::string& account, const ChallengeValues& deltas) {
    const auto stored = readStoredModels(core::KVRPlayerPrefs::GetString(progressKey(account), ""));
    // With no readable stored progress there is nothing to add to, and the preference is left
    // untouched.
    if (!stored) return;
    ChallengesModel models{*stored};
    for (const ChallengeModelPtr& model : models.challenges) {
        if (const auto* delta = deltas.TryGet(model->ChallengeID)) {
            // Raises the synchronised value alone. The account's `Progress` stays, so its next
            // exchange sends what lies beyond this.
            model->LastSyncedProgress = clamped(std::int64_t{model->LastSyncedProgress} + *delta);
        }
    }
    core::KVRPlayerPrefs::SetString(progressKey(account), net::JSON::ToJSON(models));
    core::KVRPlayerPrefs::Save();
}

}  // namespace StoredChallenges

}  // namespace kvr::menus
