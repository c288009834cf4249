#include "menus/catalog/rules_choice_dialog.h"

#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "menus/rules/rules_dialog.h"

namespace kvr::menus {

using namespace engine;

void RulesCollection::Describe(Type<RulesCollection>& type) {
    type.Field("Pages", &RulesCollection::Pages)
        .Field("IsExpansion", &RulesCollection::IsExpansion)
        .Field("Button", &RulesCollection::Button);
}

void RulesChoiceDialog::Describe(Type<RulesChoiceDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("rulesCollections", &RulesChoiceDialog::rulesCollections)
        .Operation("SelectRules", &RulesChoiceDialog::SelectRules);
}

void RulesChoiceDialog::OnStart() {
    for (const RulesCollection& collection : rulesCollections) {
        if (collection.Button) clicks.push_back(collection.Button->onClick.Subscribe([this] { openRules(); }));
    }
}

void RulesChoiceDialog::OnDestroy() {
    // The chooser's buttons answer to nobody once it is gone, whoever else listened to them.
    for (const RulesCollection& collection : rulesCollections) {
        if (collection.Button) collection.Button->onClick.RemoveAll();
    }
    clicks.clear();
    DialogRenderer::OnDestroy();
}

void RulesChoiceDialog::SelectRules(int index) {
    if (index < 0 || index >= static_cast<int>(rulesCollections.size())) {
        throw ArgumentOutOfRangeException(core::Format("There is no rule book {0}", index));
    }
    openRules();
}

void RulesChoiceDialog::openRules() {
    // The chosen book's pages are not passed on: the rules dialog shows its own contents.
    if (const auto top = Top()) top->Goto<RulesDialog>();
}

}  // namespace kvr::menus
