#include "menus/lobby/lobby_widgets.h"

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
    if (icon) icon->SetActive(hasSavedGame());
}

}  // namespace kvr::menus
