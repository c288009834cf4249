/*
 * Small components for lobby buttons: one leads through sign-in to the live lobby, one shows an
 * icon while a saved game exists, and one polls the play queue each frame to swap its join and
 * leave objects.
 */
#include "menus/lobby/lobby_widgets.h"

#include "core/services/finder.h"
#include "core/text/to_text.h"
#include "menus/account/login_form.h"
#include "menus/lobby/ranked_game_select.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

using namespace engine;

void GotoLobby::Describe(Type<GotoLobby>& type) {
    type.Base<Component>().Operation("OnClick", &GotoLobby::OnClick);
}

void GotoLobby::OnClick() {
    const auto top = ui::DialogRenderer::Top();
    if (!top) return;
    top->Goto<LoginForm>()->ThenContinueTo<RankedGameSelect>();
}

void ButtonSaveIcon::Describe(Type<ButtonSaveIcon>& type) {
    type.Base<Component>().Field("icon", &ButtonSaveIcon::icon);
}

void ButtonSaveIcon::OnEnable() {
    // Read only on enabling, so a save that appears later shows at the next enable.
    if (icon) icon->SetActive(hasSavedGame());
}

void QueueButtons::Describe(Type<QueueButtons>& type) {
    type.Base<Component>()
        .Field("queue", &QueueButtons::queue)
        .Field("join", &QueueButtons::join)
        .Field("leave", &QueueButtons::leave);
}

void QueueButtons::OnFrame() {
    const auto queues = core::Finder::TryFind<online::PlayQueue>();
    const bool queued = queues && queues->ContainsQueue(core::ToText(queue));
    // SetActive runs only on a change; without a queue service, queued is false and join is the
    // one shown.
    if (join && join->ActiveSelf() == queued) join->SetActive(!queued);
    if (leave && leave->ActiveSelf() != queued) leave->SetActive(queued);
}

}  // namespace kvr::menus
