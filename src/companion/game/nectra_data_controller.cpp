#include "companion/game/nectra_data_controller.h"

#include "companion/deck/ordane_deck.h"
#include "companion/startup/playden_prefs.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "engine/types/field_data.h"

namespace kvr::companion {

using namespace engine;

namespace {

std::vector<int> idsOf(const Pile& pile) {
    std::vector<int> ids;
    for (const Ref<OrdaneCard>& card : pile) ids.push_back(card->cardId);
    return ids;
}

/// The market-row card does not count, since the game may have been built without it.
bool holdsWholeDeck(const NectraModel& record, const OrdaneDeckDefinition& definition) {
    const auto required =
        std::ranges::count_if(definition.Cards(), [](const auto& card) { return !card->IsMarketRowCard(); });
    return std::ssize(record.deck) + std::ssize(record.discard) >= required;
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
    ensureLoaded();
    return model.has_value();
}

void NectraDataController::BeginSetup(int humanPlayers) {
    playerCount = humanPlayers;
    leaders.assign(humanPlayers == 1 ? 1 : 2, NectraLeaders::None);
    rivals.assign(humanPlayers == 1 ? 2 : 1, NectraLeaders::None);
}

Leaders NectraDataController::SeatedLeaders() const {
    Leaders seated = leaders;
    seated.insert(seated.end(), rivals.begin(), rivals.end());
    std::erase(seated, NectraLeaders::None);
    return seated;
}

std::string NectraDataController::modelPath() const {
    return Application::PersistentDataPath().string() + "/savedgames/" + modelFileName;
}

void NectraDataController::prepareResumeGameInProgress() {
    if (!model) return;
    const NectraModel record = *model;
    const auto deck = core::Finder::FindOrThrow<OrdaneDeck>();
    playerCount = record.playerCount;
    leaders = record.leaders;
    rivals = record.rivals;
    if (!holdsWholeDeck(record, deck->GetDeckDefinition(playerCount))) return deck->BuildDeck(playerCount);
    deck->LoadDeck(playerCount, record.deck, record.discard);
    needReshuffle = record.needReshuffle;
    topCardsKnown = std::max(0, record.topCardsKnown);
}

std::string NectraDataController::modelToJson() {
    const auto deck = core::Finder::FindOrThrow<OrdaneDeck>();
    model = NectraModel{.playerCount = playerCount,
                        .topCardsKnown = topCardsKnown,
                        .leaders = leaders,
                        .rivals = rivals,
                        .difficulty = model ? model->difficulty : 0,
                        .deck = idsOf(deck->Deck()),
                        .discard = idsOf(deck->Discard())};
    model->deck.push_back(deck->ExtraCardToSave());
    return FieldJson::Write(*model, true);
}

void NectraDataController::jsonToModel(const std::optional<std::string>& text) {
    model = FieldJson::Read<NectraModel>(text.value_or(""));
}

}  // namespace kvr::companion
