/*
 * Lets the player pick a tray and a colour, marks the picked buttons through their animators and
 * keeps the picks in preferences. Opening the dialog reads the stored picks back, limits the trays
 * to the player's level and marks at most one button in each row. A press stores its pick at once,
 * while leaving the dialog copies the stored tray to the account's own setting.
 */
#include "menus/options/tray_selection.h"

#include "app/preferences/prefs.h"
#include "engine/random/random.h"
#include "menus/progress/level_util.h"
#include "net/account/account_provider.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

void TraySelectionDialog::Describe(Type<TraySelectionDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("colorList", &TraySelectionDialog::colorList)
        .Field("trayList", &TraySelectionDialog::trayList)
        .Operation("SelectTray", &TraySelectionDialog::SelectTray)
        .Operation("SelectColor", &TraySelectionDialog::SelectColor);
}

// Stored trays count from 1, buttons from 0. With level 3 and 5 buttons, a stored 2 gives index 1,
// while -1 or 5 falls back to tray 3, index 2. With level 8 and -1 stored, index 7 lies past the
// last button, so none is chosen.
std::optional<int> TraySelectionDialog::TrayToSelect(int storedTray, std::optional<int> level, int buttons) {
    // Without a level no tray is open, so none can be chosen.
    if (!level || *level < 1) return std::nullopt;
    const int tray = storedTray == -1 || storedTray > *level ? *level : storedTray;
    const int index = tray - 1;
    if (index < 0 || index >= buttons) return std::nullopt;
    return index;
}

void TraySelectionDialog::markSelected(const std::vector<Ref<Button>>& buttons, std::optional<int> index) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& button = buttons[i];
        if (!button) continue;
        if (const auto animator = button->sceneObject().GetComponent<Animator>()) {
            // An empty index matches no button, which clears the whole row.
            animator->SetBool("Selected", index && static_cast<std::size_t>(*index) == i);
        }
    }
}

Routine TraySelectionDialog::Show() {
    co_yield DialogRenderer::Show();
    int color = Prefs::GetLastAccountInt(SelectedColorKey, 0);
    // A colour outside 0 to 3 is replaced and saved, so the next opening finds the same one.
    if (color < 0 || color >= ColorCount) {
        color = Random::Range(0, ColorCount);
        Prefs::SetLastAccountInt(SelectedColorKey, color);
    }
    const int storedTray = Prefs::GetLastAccountInt(SelectedTrayKey, -1);
    std::optional<int> level;
    if (const auto current = core::Finder::FindOrThrow<LevelUtil>()->GetCurrentLevel()) level = current->Level;
    for (std::size_t i = 0; i < trayList.size(); ++i) {
        // At level 3, indices 0 to 2 can be pressed; without a level, none can.
        if (trayList[i]) trayList[i]->SetInteractable(level && static_cast<int>(i) < *level);
    }
    markSelected(trayList, TrayToSelect(storedTray, level, static_cast<int>(trayList.size())));
    markSelected(colorList, color);
}

void TraySelectionDialog::SelectTray(int trayIndex) {
    // Kept from 1, as TrayToSelect expects: index 2 is stored as 3.
    Prefs::SetLastAccountInt(SelectedTrayKey, trayIndex + 1);
    markSelected(trayList, trayIndex);
}

void TraySelectionDialog::SelectColor(int colorIndex) {
    Prefs::SetLastAccountInt(SelectedColorKey, colorIndex);
    markSelected(colorList, colorIndex);
}

void TraySelectionDialog::GoBack() {
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    // The account's own setting needs an account, which an initialized provider need not hold.
    if (accounts && accounts->Initialized() && accounts->Account()) {
        Prefs::Get().SelectedTray.Set(Prefs::GetLastAccountInt(SelectedTrayKey, -1));
    }
    DialogRenderer::GoBack();
}

}  // namespace kvr::menus
