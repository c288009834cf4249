#pragma once

#include "engine/controls/button.h"
#include "menus/rules/table_of_contents.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The rules, as a table of contents over their sections.
class RulesDialog : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<RulesDialog>& type);

    engine::Routine Show() override;
    void OnStart() override;

    engine::Ref<TableOfContentsView> tocView;

protected:
    /// Finds the table of contents on the same object when none is set.
    virtual void findTableOfContents();
};

/// A button that opens the rules over whatever dialog is on top, and comes back to it.
class ShowRulesButton : public engine::Component {
public:
    static void Describe(engine::Type<ShowRulesButton>& type);

    void ShowRules();
};

}  // namespace kvr::menus
