/*
 * Holds the seats and player count of a game and turns them, with the deck's piles, into a JSON
 * record and back. Reading only fills `model`; the seats and the deck change when the resume step
 * copies the record into them. Saving goes the other way: it takes the piles from the live deck
 * and replaces `model` with what it writes.
 */
#include "companion/game/nectra_data_controller.h"

#include "app/saves/save_files.h"
#include "companion/deck/ordane_deck.h"
#include "companion/startup/playden_prefs.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "engine/types/field_data.h"

namespace kvr::companion {

using namespace engine;

namespace {

SavedDeck savedDeckOf(const NectraModel& record) {
    return {.needReshuffle = record.needReshuffle,
            .topCardsKnown = record.topCardsKnown,
            .deck = record.deck,
            .discard = record.discard};
}

}  // namespace

void NectraModel::Describe(Type<NectraModel>& type) {
    type.Field("playerCount", &NectraModel::playerCount)
        .Field("needReshuffle", &NectraModel::needReshuffle)
        .Field("topCardsKnown", &NectraModel::topCardsKnown)
        .Field("leaders", &NectraModel::leaders)
        .Field("rivals", &NectraModel::rivals)
        .Field("difficulty", &NectraModel::difficulty)
        .Field("deck", &NectraModel::deck)
        .Field("discard", &NectraModel::discard);
}

void NectraDataController::Describe(Type<NectraDataController>& type) {
    type.Base<DataController>()
        .Field("neverRivals", &NectraDataController::neverRivals)
        .Field("modelFileName", &NectraDataController::modelFileName);
}

void NectraDataController::OnStart() {
    difficulty = std::clamp(PlaydenPrefs::Get().NectraDifficulty.Get(), 0, HighestDifficulty);
    DataController::OnStart();
}

bool NectraDataController::HasGameInProgress() {
    // `model` is filled by loading or by a save, so a game saved during this run counts as well.
    ensureLoaded();
    return model.has_value();
}

void NectraDataController::BeginSetup(int humanPlayers) {
    playerCount = humanPlayers;
    // There are three seats either way: one player gets one leader and two rivals, any other
    // number two leaders and one rival.
    leaders.assign(humanPlayers == 1 ? 1 : 2, NectraLeaders::None);
    rivals.assign(humanPlayers == 1 ? 2 : 1, NectraLeaders::None);
}

Leaders NectraDataController::SeatedLeaders() const {
    Leaders seated = leaders;
    seated.insert(seated.end(), rivals.begin(), rivals.end());
    // The order is kept: leaders {Leader2, None} and rivals {Leader5} give {Leader2, Leader5}.
    std::erase(seated, NectraLeaders::None);
    return seated;
}

std::string NectraDataController::modelPath() const {
    return (Application::PersistentDataPath() / app::SaveFiles::saveFolder / modelFileName).string();
}

void NectraDataController::prepareResumeGameInProgress() {
    if (!model) return;
    playerCount = model->playerCount;
    leaders = model->leaders;
    rivals = model->rivals;
    // Whatever the piles hold, the players keep their seats: piles that cannot be loaded give way to a new deck.
    const auto deck = core::Finder::FindOrThrow<OrdaneDeck>();
    const SavedDeck saved = savedDeckOf(*model);
    // The check runs against the faces of the deck for the restored `playerCount`, so that count
    // must be set first.
    if (CanLoadSave(saved, deck->GetDeckDefinition(playerCount).Faces())) {
        deck->LoadDeck(playerCount, saved);
    } else {
        deck->BuildDeck(playerCount);
    }
}

std::string NectraDataController::modelToJson() {
    const SavedDeck saved = DeckToSave(core::Finder::FindOrThrow<OrdaneDeck>()->State());
    // The new record is complete before it replaces the old one, so `model->difficulty` still
    // reads the old value. Without an earlier record 0 is written, not the controller's own
    // `difficulty`.
    model = NectraModel{.playerCount = playerCount,
                        .needReshuffle = saved.needReshuffle,
                        .topCardsKnown = saved.topCardsKnown,
                        .leaders = leaders,
                        .rivals = rivals,
                        .difficulty = model ? model->difficulty : 0,
                        .deck = saved.deck,
                        .discard = saved.discard};
    return FieldJson::Write(*model, true);
}

void NectraDataController::jsonToModel(const std::optional<std::string>& text) {
    model = FieldJson::Read<NectraModel>(text.value_or(""));
}

}  // namespace kvr::companion
