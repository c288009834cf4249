#pragma once

#include <string>
#include <vector>

#include "core/platform/screen_resolution.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/dropdown.h"
#include "engine/controls/toggle.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The window mode, the full-screen resolution and the drawing quality.
class VideoOptionsRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<VideoOptionsRenderer>& type);

    /// "{0} x {1}"
    static std::string ResolutionText(const core::ScreenResolution& resolution);

    engine::Routine Show() override;
    void OnStart() override;

    void Event_WindowToggled(bool isWindowed);
    void Event_ResolutionChanged(int resolutionOption);
    void Event_QualityChanged(int qualityOption);
    /// The localized names of `qualityNames`.
    virtual std::vector<std::string> GetQualityLevels() const;

    engine::Ref<engine::Toggle> windowedToggle;
    engine::Ref<engine::DropdownBase> resolutionDropdown;
    std::vector<core::ScreenResolution> resolutions;
    engine::Ref<engine::DropdownBase> qualityDropdown;
    std::vector<std::string> qualityNames{"low", "medium", "high"};
    std::vector<std::string> qualities;

private:
    engine::Subscription windowToggled;
    engine::Subscription resolutionChosen;
    engine::Subscription qualityChosen;
};

/// Asks whether a new display mode is to stay, and gives up on it when the countdown runs out. Once answered it goes
/// back, unless the player has meanwhile gone to another menu.
class ConfirmScreenChangeDialogRenderer : public ui::DialogRenderer {
public:
    enum class Confirmation { Waiting = 0, Reverted = 1, Confirmed = 2 };

    static void Describe(engine::Type<ConfirmScreenChangeDialogRenderer>& type);

    engine::Routine Show() override;
    void Confirm() { confirmationStatus = Confirmation::Confirmed; }
    void Cancel() { confirmationStatus = Confirmation::Reverted; }
    Confirmation ConfirmationStatus() const { return confirmationStatus; }

    float confirmationTime = 10;
    float startedTime = 0;
    engine::Ref<engine::RichLabel> timeLeftText;

private:
    engine::Routine countDown();

    Confirmation confirmationStatus = Confirmation::Waiting;
};

}  // namespace kvr::menus
