/*
 * Carries the end of a match to the results dialog and holds the routine there until the player
 * goes on. The end message travels through the match model: the command stores it, and the dialog
 * routine reads it back, so storing must come first. Scores come from the mirrored players, while
 * the outcome comes from the message.
 */
#include "support/playmat/edition/edition_results.h"

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "data/attributes/rv_attributes.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"

namespace kvr::testing {

namespace {

// A null player or one without the Points attribute scores 0; text that does not start with a
// number makes std::stoi throw.
int scoreOf(const data::EntityPtr& player) {
    if (!player) return 0;
    for (const auto& attribute : player->Attributes()) {
        if (attribute && attribute->Name() == data::RVAttributes::Points.Key())
            return std::stoi(attribute->ValueAsString());
    }
    return 0;
}

}  // namespace

void EditionResultsDialog::Describe(engine::Type<EditionResultsDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("playerScore", &EditionResultsDialog::playerScore)
        .Field("opponentScore", &EditionResultsDialog::opponentScore)
        .Field("outcome", &EditionResultsDialog::outcome)
        .Operation("Continue", &EditionResultsDialog::Continue);
}

void EditionResultsDialog::Fill(const match::GameEnded& ended) {
    const auto model = match::MatchModel::Find();
    const data::EntityPtr local = model->GetPlayer();
    data::EntityPtr other;
    if (const auto entities =
            std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities())) {
        for (const data::EntityPtr& player : entities->Players) {
            // Players are compared as pointers, and the last one that is not the local player
            // wins. With none, the opponent's score reads 0.
            if (player != local) other = player;
        }
    }
    if (playerScore) playerScore->SetText(std::to_string(scoreOf(local)));
    if (opponentScore) opponentScore->SetText(std::to_string(scoreOf(other)));
    const std::optional<core::AccountID> account = model->GetPlayerAccountID();
    const bool won = account && std::ranges::find(ended.winnerList, *account) != ended.winnerList.end();
    if (outcome) {
        // A draw outranks the winner list, so a listed account still reads as a draw; without a
        // known account, any other end reads as lost.
        outcome->SetText(core::L::Localize(ended.draw ? "edition.results.draw"
                                           : won      ? "edition.results.won"
                                                      : "edition.results.lost"));
    }
}

engine::Routine EditionShowMatchResults::showMatchResultsDialog(std::optional<std::string> /*results*/) {
    const auto dialog = core::Finder::FindOrThrow<EditionResultsDialog>();
    dialog->Fill(*match::MatchModel::Find()->MatchEnd->GameEndedMessage());
    resultsDialog = dialog;
    // After showing, the flag set by Continue is polled once a frame; the wait also ends if the
    // dialog reference becomes empty.
    co_yield dialog->Show();
    while (dialog && !dialog->Continued()) co_yield engine::NextFrame;
}

engine::Routine EditionMatchEndCommand::execute() {
    const auto model = match::MatchModel::Find();
    // Must precede the yield below, since the dialog routine dereferences this message.
    model->MatchEnd->SetGameEndedMessage(message);
    app::SaveMetaData results;
    if (model->GameID) results.gameID = *model->GameID;
    co_yield std::make_shared<EditionShowMatchResults>(std::move(results));
}

}  // namespace kvr::testing
