#pragma once

#include <optional>
#include <vector>

#include "engine/controls/button.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The board's tray and the player's colour. Trays open up with the player's level; both are kept for the account
/// that signed in last.
class TraySelectionDialog : public ui::DialogRenderer {
public:
    static constexpr const char* SelectedColorKey = "SelectedColor";
    static constexpr const char* SelectedTrayKey = "SelectedTray";
    static constexpr int ColorCount = 4;

    static void Describe(engine::Type<TraySelectionDialog>& type);

    /// The tray button to select for a stored tray (-1 for none) at a level: the level's own tray unless a lower one
    /// is stored, and none without a level or without that many buttons.
    static std::optional<int> TrayToSelect(int storedTray, std::optional<int> level, int buttons);

    engine::Routine Show() override;
    void GoBack() override;

    /// Indices from 0.
    void SelectTray(int trayIndex);
    void SelectColor(int colorIndex);

    std::vector<engine::Ref<engine::Button>> colorList;
    std::vector<engine::Ref<engine::Button>> trayList;

private:
    static void markSelected(const std::vector<engine::Ref<engine::Button>>& buttons, std::optional<int> index);
};

}  // namespace kvr::menus
