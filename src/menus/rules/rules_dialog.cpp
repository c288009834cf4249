/*
 * Shows the rules dialog and fills its table of contents: ShowRulesButton starts the dialog, whose
 * Show yields the base routine first and then has tocView rebuild its rows.
 */
#include "menus/rules/rules_dialog.h"

#include "commands/runners/command_util.h"

namespace kvr::menus {

using namespace engine;

void RulesDialog::Describe(Type<RulesDialog>& type) {
    type.Base<ui::DialogRenderer>().Field("tocView", &RulesDialog::tocView);
}

void RulesDialog::OnStart() {
    findTableOfContents();
}

void RulesDialog::findTableOfContents() {
    if (!tocView) tocView = sceneObject().GetComponent<TableOfContentsView>();
}

Routine RulesDialog::Show() {
    co_yield DialogRenderer::Show();
    if (tocView) tocView->Show();
}

void ShowRulesButton::Describe(Type<ShowRulesButton>& type) {
    type.Base<Component>().Operation("ShowRules", &ShowRulesButton::ShowRules);
}

void ShowRulesButton::ShowRules() {
    if (const auto top = ui::DialogRenderer::Top()) {
        top->Goto<RulesDialog>();
        return;
    }
    // No dialog is on top to call Goto on, so the Show routine is run directly; FindOrThrow throws
    // when there is no RulesDialog.
    commands::CommandUtil::Execute(core::Finder::FindOrThrow<RulesDialog>()->Show());
}

}  // namespace kvr::menus
