/*
 * Asks whether a saved game is continued or started over and carries out the answer. The command
 * opens the dialog, waits until it is answered or closed, and then either hands the save to the
 * loader or deletes it before starting anew.
 */
#include "menus/continue/continue_or_restart.h"

#include "app/saves/save_meta_data_provider.h"
#include "core/localization/l.h"
#include "core/services/finder.h"

namespace kvr::menus {

using namespace engine;
using core::Finder::FindOrThrow;

void MultiResultDialogInt::reactToBackKey() {
    wasCanceled = true;
    ui::MultiResultDialogOf<int>::reactToBackKey();
}

void ContinueOrRestartDialog::Describe(Type<ContinueOrRestartDialog>& type) {
    type.Base<ui::MultiResultDialog>();
}

Routine PromptContinueOrRestart::execute() {
    const auto dialog = FindOrThrow<ContinueOrRestartDialog>();
    dialog->WithMessage(core::L::LT("solooptions.campaign.restart"),
                        {{core::L::LT("solooptions.campaign.startover"), NewGame},
                         {core::L::LT("solooptions.campaign.continue"), Continue}});
    // Neither way of opening is taken to mean that the dialog is already visible. The first loop
    // below waits for it to appear, and the second for an answer or its closing.
    if (const auto top = ui::DialogRenderer::Top(); top && top != dialog) {
        top->Push<ContinueOrRestartDialog>();
    } else {
        co_yield dialog->Show();
    }
    while (dialog && !dialog->Cancelled() && dialog->Result < 0 && !dialog->Visible()) co_yield NextFrame;
    // Closed in any other way it is cancelled too.
    while (dialog && !dialog->Cancelled() && dialog->Result < 0 && dialog->Visible()) co_yield NextFrame;
    if (!dialog || dialog->Cancelled() || dialog->Result < 0) co_return;
    // Stored before the record is checked, so without a record the caller can still read the
    // answer.
    result = dialog->Result;
    if (!metaData) co_return;
    const auto saves = FindOrThrow<app::SaveMetaDataProvider>();
    std::optional<app::SaveData> game = saves->LoadDataFromMeta(*metaData);
    if (result == Continue) {
        FindOrThrow<IOfflineGameLoader>()->LoadOfflineGame(*metaData, game);
    } else if (result == NewGame) {
        if (game) {
            // Awaited, so the deletion has run before `startNewGame` is called.
            co_yield saves->DeleteSaveGame(std::make_shared<const app::SaveData>(std::move(*game)));
        } else {
            saves->DeleteSave(*metaData);
        }
        if (startNewGame) startNewGame();
    }
}

}  // namespace kvr::menus
