/*
 * Fills the message dialog and remembers a dismissal. Configure must run before Ok, which decides
 * by the message stored there.
 */
#include "app/messages/motd_renderer.h"

#include "app/preferences/prefs.h"
#include "app/services/edition_services.h"
#include "commands/runners/command_util.h"

namespace kvr::app {

using namespace engine;

void MOTDRenderer::Describe(Type<MOTDRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("messageLabel", &MOTDRenderer::messageLabel)
        .Field("background", &MOTDRenderer::background)
        .Field("dontShowAgain", &MOTDRenderer::dontShowAgain)
        .Field("normalColor", &MOTDRenderer::normalColor)
        .Field("urgentColor", &MOTDRenderer::urgentColor)
        .Operation("Ok", &MOTDRenderer::Ok);
}

Ref<MOTDRenderer> MOTDRenderer::Configure(PublishedMessage shown) {
    // Read before the move empties the argument, and ahead of other changes, so a missing text
    // leaves the dialog as it was.
    messageLabel->text = shown.MessageMap.at("en_US");
    message = std::move(shown);
    background->color = message.IsUrgent() ? urgentColor : normalColor;
    dontShowAgain->sceneObject().SetActive(!message.IsUrgent());
    return this;
}

void MOTDRenderer::Ok() {
    // The date identifies the message: one dated 1500000000000 is stored as that number's text,
    // replacing the one dismissed before.
    if (!message.IsUrgent() && dontShowAgain->IsOn()) Prefs::Get().DismissedMOTD.Set(std::to_string(message.Date));
    GoBack();
}

Routine ShowMOTD::execute() {
    // Handed to a runner instead of yielded, so this command can end while the prompts are still
    // open.
    commands::CommandUtil::Execute(core::Finder::FindOrThrow<IMainMenu>()->ShowStartUpPrompts());
    co_return;
}

}  // namespace kvr::app
