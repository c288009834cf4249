#pragma once

#include <vector>

#include "engine/controls/button.h"
#include "engine/drawing/pictures/sprite.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// A rule book that the chooser offers, and the button that opens it.
struct RulesCollection {
    static void Describe(engine::Type<RulesCollection>& type);

    std::vector<engine::Ref<engine::Sprite>> Pages;
    bool IsExpansion = false;
    engine::Ref<engine::Button> Button;
};

/// Chooses between rule books. Each opens the rules dialog, which shows the table of
/// contents that the scene gives it whichever book was chosen.
class RulesChoiceDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<RulesChoiceDialog>& type);

    void OnStart() override;
    void OnDestroy() override;

    /// The index is checked.
    void SelectRules(int index);

    std::vector<RulesCollection> rulesCollections;

private:
    void openRules();

    std::vector<engine::Subscription> clicks;
};

}  // namespace kvr::menus
