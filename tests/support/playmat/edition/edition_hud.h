#pragma once

#include <optional>
#include <string>

#include "engine/canvas/graphics/label.h"
#include "playmat/hud/prompt_renderer.h"

namespace kvr::testing {

/// The fixture edition's heads-up texts: each seat's name and score and the turn, from the mirror; and, whenever no
/// choice is open, what the match waits for in the prompt bar: the other player to join, the computer's turn, or the
/// player's own turn while its cards come in.
class EditionMatchHud final : public engine::Component {
public:
    static void Describe(engine::Type<EditionMatchHud>& type);

    void OnLateFrame() override;

    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Label> playerScore;
    engine::Ref<engine::Label> opponentName;
    engine::Ref<engine::Label> opponentScore;
    engine::Ref<engine::Label> turn;

private:
    /// What the prompt bar says while no choice is open.
    std::string waitingText() const;
    void showWaiting();

    engine::Ref<playmat::PromptRenderer> prompt;
    /// The waiting text last written, which a new one replaces; any other text is a choice's own.
    std::optional<std::string> written;
};

/// Names a pile and counts its cards, below the pile on the table.
class EditionPileLabel final : public engine::Component {
public:
    static void Describe(engine::Type<EditionPileLabel>& type);

    void OnLateFrame() override;

    engine::Ref<engine::Label> label;
    /// The text key of the pile's name.
    std::string key;

private:
    std::optional<std::string> shown;
};

/// The name of a seat's player: the one the match was started with, else the signed-in name for the local player and
/// a localized word for the other seat.
std::string EditionSeatName(const std::optional<core::AccountID>& account, bool local);

}  // namespace kvr::testing
