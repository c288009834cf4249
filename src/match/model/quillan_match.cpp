/*
 * Connects a match hosted in this process with the scene. Configure installs callbacks through
 * which the rules' messages reach the session provider and their save records are kept here;
 * answers go back through Write. A new record clears Saved and SaveGame sets it, which is how
 * OnFrame knows whether there is something to write. Configure has to run before a game can be
 * saved or deleted, since it finds the match model and the save provider.
 */
#include "match/model/quillan_match.h"

#include <algorithm>

#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/routines/main_thread.h"
#include "match/model/match_model.h"
#include "net/json/json.h"
#include "rules/base/match.h"
#include "ui/dialogs/activity_icons.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr int SimpleMessageCounters = 100'000'000;

}  // namespace

void QuillanMatch::Describe(Type<QuillanMatch>& type) {
    type.Base<Component>().Field("saveHotkeys", &QuillanMatch::saveHotkeys);
}

void QuillanMatch::Configure(std::shared_ptr<rules::Match> hosted, const std::optional<core::AccountID>& accountID) {
    match = std::move(hosted);
    localAccountID = accountID;
    // Posted work runs later than the call that posted it, so each callback tests this reference
    // again at the moment it runs.
    const Ref<QuillanMatch> self(this);
    if (match) {
        // The rules' timers, and answers written on other threads, speak from their own threads; the session provider
        // hears, and the save record is kept, on the main thread only.
        const auto onMainThread = [](std::function<void()> work) {
            // Work already on the main thread runs at once and is finished when the callback
            // returns; from other threads the callback returns before the work is done.
            if (IsMainThread()) {
                work();
            } else {
                Post(std::move(work));
            }
        };
        match->SetMessageDispatcher(
            [self, onMainThread](const std::optional<core::AccountID>& account, const rules::MessagePtr& message) {
                onMainThread([self, account, message] {
                    if (self) self->messageDispatcher(account, message);
                });
            });
        match->SetWriteNewSaveData([self, onMainThread](const app::SaveData& data) {
            // The record is captured by value, because the rules' reference may no longer be valid
            // when the posted work runs.
            onMainThread([self, data] {
                if (self) self->setSaveData(data);
            });
        });
        match->SetWriteSaveData([self, onMainThread](const app::SaveData& data, bool writeToDisk) {
            onMainThread([self, data, writeToDisk] {
                if (self) self->updateSaveData(data, writeToDisk);
            });
        });
    }
    session = core::Finder::FindOrThrow<net::SessionProvider>();
    metaProvider = core::Finder::FindOrThrow<app::SaveMetaDataProvider>();
    // The model may be missing, unlike the two providers, whose absence throws. Without it
    // shouldNotSave answers true and nothing is saved or deleted.
    matchModel = core::Finder::TryFind<MatchModel>();
}

// The message goes to JSON and back before the hosted match gets it, so its content must survive
// that round trip.
void QuillanMatch::Write(net::Payload message) {
    if (!match) throw InvalidOperationException("The match has no hosted match to write to.");
    // The answer names no account: in pass and play the device's account is not the seat that answers.
    match->Write(net::JSON::Deserialize(net::JSON::ToJSON(message)), std::nullopt);
}

void QuillanMatch::WriteSimpleMessage(const std::string& name) {
    // The counter is drawn at random, so it tells nothing about the order of messages and can
    // repeat.
    const int counter = Random::Range(0, SimpleMessageCounters);
    Write(Value(Value::Map{{"name", name}, {"value", Value::Map{{"counter", counter}}}}));
}

void QuillanMatch::Resign() {
    if (match) match->Resign();
}

Routine QuillanMatch::LeavePlaymatWithoutResigning() {
    co_return;
}

void QuillanMatch::SaveGame() {
    // Tested before the record, so that an online match without one returns quietly instead of
    // logging an error.
    if (shouldNotSave()) return;
    if (!SaveData) {
        Log::Error("Tried to save game but SaveData was null!");
        return;
    }
    const net::TextMap options = match && match->GameOptions ? *match->GameOptions : net::TextMap();
    commands::CommandUtil::Execute(commands::AsCommand(metaProvider->SaveGame(SaveData, options)) |
                                   ui::WithDiskAccessIcon());
    // Set as soon as the command has been handed over, without looking at its result.
    Saved = true;
}

void QuillanMatch::DeleteSaveGame() {
    if (shouldNotSave()) return;
    commands::CommandUtil::Execute(commands::AsCommand(metaProvider->DeleteSaveGame(SaveData)) |
                                   ui::WithDiskAccessIcon());
    // The record itself stays in memory, so the hotkeys can write it again.
    Saved = false;
}

bool QuillanMatch::IsLive() const {
    // Without a session the match is not live. The value must be exactly "true"; "True" does not
    // count.
    return GameSession && std::ranges::any_of(GameSession->GameProperties, [](const net::KVRGameProperty& property) {
               return property.Key == "LiveGame" && property.Value == "true";
           });
}

bool QuillanMatch::IsMultiplayer() const {
    return GameSession && GameSession->MaximumPlayerSessionCount > 1;
}

void QuillanMatch::OnFrame() {
    // An empty list is held in every frame, so such a match saves on the frame after each change to its record.
    if (Saved) return;
    // All the hotkeys have to be held in the same frame. Once a save sets the flag tested above,
    // holding them longer does not save again.
    if (std::ranges::all_of(saveHotkeys, [](KeyCode key) { return Input::KeyHeld(key); })) SaveGame();
}

void QuillanMatch::OnDestroy() {
    if (match) match->MatchDisposed = true;
}

bool QuillanMatch::shouldNotSave() const {
    if (!matchModel) return true;
    const net::MatchType type = matchModel->MatchType;
    // These are the types that MatchModel::IsOfflineMatch accepts, so the two lists have to change
    // together.
    return type != net::MatchType::Tutorial && type != net::MatchType::Solo && type != net::MatchType::PassAndPlay;
}

void QuillanMatch::messageDispatcher(const std::optional<core::AccountID>& accountID,
                                     const std::shared_ptr<core::KVREvent>& message) {
    // With local account A, a message for A or for no account passes, and one for B is dropped
    // unless the match is pass and play. With no local account everything passes.
    const bool forEveryone = !accountID || !localAccountID || accountID == localAccountID;
    if (forEveryone || (match && match->IsPassAndPlay())) deliver(accountID, message);
}

void QuillanMatch::setSaveData(const app::SaveData& saveData) {
    // A new copy each time leaves a record that was already handed to the save provider untouched
    // by later changes.
    SaveData = std::make_shared<app::SaveData>(saveData);
    Saved = false;
}

void QuillanMatch::updateSaveData(const app::SaveData& saveData, bool writeToDisk) {
    // Has to come before SaveGame, which writes the stored record. The other way round the
    // previous record would be written and the new one left marked as unsaved.
    setSaveData(saveData);
    if (writeToDisk) SaveGame();
}

void QuillanMatch::addListener(core::WeakDelegate listener) {
    addListenerTo(sessionProvider(), std::move(listener));
}

void QuillanMatch::removeListener(const core::WeakDelegate& listener) {
    removeListenerFrom(sessionProvider(), listener);
}

net::SessionProvider& QuillanMatch::sessionProvider() {
    // Lets listeners be added or removed before Configure has found the provider.
    if (!session) session = core::Finder::FindOrThrow<net::SessionProvider>();
    return *session;
}

void QuillanMatch::deliver(const std::optional<core::AccountID>& /*accountID*/,
                           const std::shared_ptr<core::KVREvent>& message) {
    // Does not look the provider up as sessionProvider() does: without one, or with a null
    // message, nothing is sent.
    if (message && session) session->DispatchOfflineMessage(message);
}

}  // namespace kvr::match
