#pragma once

#include <functional>
#include <optional>

#include "app/saves/save_data.h"
#include "app/saves/save_meta_data.h"
#include "commands/base/command.h"
#include "ui/dialogs/multi_result_dialog.h"

namespace kvr::menus {

/// A multi-result dialog whose answers are integers; none while it is open.
class MultiResultDialogInt : public ui::MultiResultDialogOf<int> {
protected:
    void clearResult() override { Result = -1; }
    bool isDialogResolved() const override { return wasCanceled || Result >= 0; }
    /// Going back unanswered cancels, so that the next showing's answer is not taken for this one.
    void reactToBackKey() override;
};

/// What continues a game saved on this device: the main menu, which leaves it to an edition.
class IOfflineGameLoader {
public:
    virtual ~IOfflineGameLoader() = default;
    /// The save may be none when it no longer loads.
    virtual void LoadOfflineGame(const app::SaveMetaData& metaData, const std::optional<app::SaveData>& game) = 0;
};

class ContinueOrRestartDialog : public MultiResultDialogInt {
public:
    static void Describe(engine::Type<ContinueOrRestartDialog>& type);

    bool Cancelled() const { return wasCanceled; }
};

/// Asks whether a game saved on this device is continued or started over. Continuing hands it to the
/// `IOfflineGameLoader`; starting over deletes it first and then runs `startNewGame`.
class PromptContinueOrRestart final : public commands::Command {
public:
    static constexpr int NewGame = 0;
    static constexpr int Continue = 1;

    PromptContinueOrRestart(std::optional<app::SaveMetaData> metaData, std::function<void()> startNewGame)
        : metaData(std::move(metaData)), startNewGame(std::move(startNewGame)) {}

    /// The answer, -1 when there was none.
    int Result() const { return result; }
    bool isResultNewGame() const { return result == NewGame; }
    bool isResultContinue() const { return result == Continue; }

private:
    engine::Routine execute() override;

    std::optional<app::SaveMetaData> metaData;
    std::function<void()> startNewGame;
    int result = -1;
};

}  // namespace kvr::menus
