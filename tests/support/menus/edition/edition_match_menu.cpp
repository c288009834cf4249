/*
 * Adds the options menu to the edition's match screen and routes its back keys. `EditionMatchMenu`
 * acts on scene loads, while `EditionBackKeys` polls the keys on every frame.
 */
#include "support/menus/edition/edition_match_menu.h"

#include "commands/runners/command_util.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"
#include "support/match/edition/edition_client.h"
#include "ui/dialogs/dialog_back_events.h"

namespace kvr::testing {

void EditionMatchMenu::Describe(engine::Type<EditionMatchMenu>& type) {
    type.Base<engine::Component>().Field("menu", &EditionMatchMenu::menu);
}

void EditionMatchMenu::OnCreate() {
    engine::Scenes::Loaded().Add(this, &EditionMatchMenu::loaded);
}

void EditionMatchMenu::loaded(const std::string& scene, engine::LoadSceneMode mode) {
    // Additive loads are ignored, so a scene laid over the match does not add a second menu.
    if (mode != engine::LoadSceneMode::Single || scene != EditionPlaymatScene) return;
    engine::Instantiate(engine::Resources::Load<engine::SceneObject>(menu));
}

void EditionBackKeys::Describe(engine::Type<EditionBackKeys>& type) {
    type.Base<engine::Component>().Field("options", &EditionBackKeys::options);
}

void EditionBackKeys::OnFrame() {
    using engine::KeyCode;
    namespace input = engine::Input;
    const bool escape = input::KeyWentDown(KeyCode::Escape);
    if (!escape && !input::KeyWentDown(KeyCode::Backspace)) return;
    // The last dialog shown stays the top one once hidden.
    if (const auto top = ui::DialogRenderer::Top(); top && top->Visible()) {
        // Escape is left to a dialog with its own back events, which would otherwise react twice;
        // Backspace is passed on to either kind.
        const auto own = top->sceneObject().GetComponentInChildren<ui::DialogRendererHardwareBackEvents>();
        if (!escape || !own) top->ReactToBackKey();
        // Returns even when nothing was passed on, so the options do not open over a visible
        // dialog.
        return;
    }
    if (options && !options->Visible()) commands::CommandUtil::Execute(options->Show());
}

}  // namespace kvr::testing
