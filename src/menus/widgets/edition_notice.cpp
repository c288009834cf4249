#include "menus/widgets/edition_notice.h"

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/routines/routine.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::menus {
namespace {

engine::Routine showNotice() {
    // The entry may have started a way back, such as the tutorial's prompt closing; a transition under way would
    // pass over a dialog shown in its midst.
    co_yield engine::NextFrame;
    for (auto shield = core::Finder::TryFind<ui::ClickShield>(); shield && shield->Raised();)
        co_yield engine::NextFrame;
    // Over the dialog on top, which stays the top one, so that the ways on from it are still its own.
    const auto top = ui::DialogRenderer::Top();
    const auto dialog = top ? top->Push<ui::OkDialog>() : core::Finder::FindOrThrow<ui::OkDialog>();
    dialog->WithMessage(core::L::LT(NoEditionKey), core::L::LT(NoEditionTitleKey));
    if (!top) co_yield dialog->ShowOnStack();
}

}  // namespace

void ShowNoEditionNotice() {
    commands::CommandUtil::Execute(showNotice());
}

}  // namespace kvr::menus
