#pragma once

#include <memory>

#include "engine/canvas/graphics/label.h"
#include "match/model/game_ended.h"
#include "playmat/exit/match_exit.h"
#include "support/match/edition/edition_client.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::testing {

/// The fixture edition's results: the score of each seat, as the mirror's players hold them, and who won. It stays
/// until the player goes on.
class EditionResultsDialog final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<EditionResultsDialog>& type);

    /// Fills the labels from the mirror and the end of the match.
    void Fill(const match::GameEnded& ended);
    void Continue() { continued = true; }
    bool Continued() const { return continued; }

    engine::Ref<engine::Label> playerScore;
    engine::Ref<engine::Label> opponentScore;
    engine::Ref<engine::Label> outcome;

protected:
    /// A back key goes on, as the button does: the match waits for it.
    void reactToBackKey() override { Continue(); }

private:
    bool continued = false;
};

/// Shows the edition's results dialog, and waits until the player goes on from it.
class EditionShowMatchResults final : public playmat::ShowMatchResults {
public:
    using ShowMatchResults::ShowMatchResults;

protected:
    engine::Routine showMatchResultsDialog(std::optional<std::string> results) override;
};

/// Plays the end of a match on the match screen: the model keeps the message, then the results show.
class EditionMatchEndCommand final : public commands::Command {
public:
    explicit EditionMatchEndCommand(std::shared_ptr<match::GameEnded> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<match::GameEnded> message;
};

}  // namespace kvr::testing
