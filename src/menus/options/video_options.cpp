/*
 * Shows the stored window mode and resolution and the current quality in their controls, and turns
 * the player's changes into screen commands or a new quality level. OnStart fills the dropdowns
 * and subscribes to the controls; Show relies on those lists and sets the controls without raising
 * events, so that opening the dialog does not run the change handlers. A second dialog counts down
 * while it waits for an answer: its buttons only set a status, which a routine started by Show
 * checks frame by frame.
 */
#include "menus/options/video_options.h"

#include <cmath>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "engine/device/screen.h"
#include "engine/time/time.h"
#include "ui/screen/quality_util.h"
#include "ui/screen/screen_resolution_util.h"
#include "ui/screen/set_resolution_command.h"

namespace kvr::menus {

using namespace engine;

void VideoOptionsRenderer::Describe(Type<VideoOptionsRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("windowedToggle", &VideoOptionsRenderer::windowedToggle)
        .Field("resolutionDropdown", &VideoOptionsRenderer::resolutionDropdown)
        .Field("qualityDropdown", &VideoOptionsRenderer::qualityDropdown)
        .Field("qualityNames", &VideoOptionsRenderer::qualityNames)
        .Operation("Event_WindowToggled", &VideoOptionsRenderer::Event_WindowToggled)
        .Operation("Event_ResolutionChanged", &VideoOptionsRenderer::Event_ResolutionChanged)
        .Operation("Event_QualityChanged", &VideoOptionsRenderer::Event_QualityChanged);
}

std::string VideoOptionsRenderer::ResolutionText(const core::ScreenResolution& resolution) {
    return core::Format("{0} x {1}", resolution.Width, resolution.Height);
}

// A name's position in qualityNames is its quality level, since the handlers compare the option's
// index with Screen::QualityLevel(). The name "low" is looked up as "settings.pc.graphics.low".
std::vector<std::string> VideoOptionsRenderer::GetQualityLevels() const {
    std::vector<std::string> names;
    for (const auto& name : qualityNames) names.push_back(core::L::LT("settings.pc.graphics." + name));
    return names;
}

void VideoOptionsRenderer::OnStart() {
    resolutions.clear();
    std::vector<std::string> texts;
    // Both lists grow together, so a dropdown option's index is also its index in resolutions; a
    // mode that is filtered out must be left out of both.
    for (const auto& resolution : core::ScreenResolution::FullScreens()) {
        if (!ui::ScreenResolutionUtil::DefaultFilterWithNative(resolution)) continue;
        resolutions.push_back(resolution);
        texts.push_back(ResolutionText(resolution));
    }
    if (resolutionDropdown) resolutionDropdown->SetOptions(std::move(texts));
    if (qualityDropdown) {
        qualities = GetQualityLevels();
        qualityDropdown->SetOptions(qualities);
        qualityChosen = qualityDropdown->onValueChanged.Subscribe([this](int option) { Event_QualityChanged(option); });
    }
    if (windowedToggle)
        windowToggled = windowedToggle->onValueChanged.Subscribe([this](bool on) { Event_WindowToggled(on); });
    if (resolutionDropdown) {
        resolutionChosen =
            resolutionDropdown->onValueChanged.Subscribe([this](int option) { Event_ResolutionChanged(option); });
    }
}

Routine VideoOptionsRenderer::Show() {
    const settings::ScreenSettings stored = app::Prefs::Get().Screen.Get();
    if (windowedToggle) windowedToggle->SetIsOnWithoutNotify(stored.IsWindowed);
    if (resolutionDropdown) {
        // Only width and height are compared, so of several entries of one size the last is
        // selected. A stored size that is not in the list leaves the dropdown as it was.
        for (std::size_t i = 0; i < resolutions.size(); ++i) {
            if (resolutions[i].Width == stored.Resolution.Width && resolutions[i].Height == stored.Resolution.Height) {
                resolutionDropdown->SetValueWithoutNotify(static_cast<int>(i));
            }
        }
    }
    if (qualityDropdown) qualityDropdown->SetValueWithoutNotify(Screen::QualityLevel());
    co_yield commands::CommandUtil::Execute(DialogRenderer::Show());
}

void VideoOptionsRenderer::Event_WindowToggled(bool isWindowed) {
    const settings::ScreenSettings stored = app::Prefs::Get().Screen.Get();
    if (isWindowed == stored.IsWindowed) return;
    // The stored size is kept and only the mode changes; the command's last argument is the
    // opposite of windowed.
    commands::CommandUtil::Execute(
        std::make_shared<ui::SetResolutionCommand>(stored.Resolution.Width, stored.Resolution.Height, !isWindowed));
}

void VideoOptionsRenderer::Event_ResolutionChanged(int resolutionOption) {
    if (resolutionOption < 0 || resolutionOption >= static_cast<int>(resolutions.size())) return;
    const settings::ScreenSettings stored = app::Prefs::Get().Screen.Get();
    const core::ScreenResolution& chosen = resolutions[static_cast<std::size_t>(resolutionOption)];
    if (chosen == stored.Resolution) return;
    commands::CommandUtil::Execute(
        std::make_shared<ui::SetResolutionCommand>(chosen.Width, chosen.Height, !stored.IsWindowed));
}

void VideoOptionsRenderer::Event_QualityChanged(int qualityOption) {
    // A level that was applied ends here. If it is already the current one, or Apply returns
    // false, the dropdown is put back to the level in force, without an event that would call this
    // handler again.
    if (qualityOption != Screen::QualityLevel() && ui::QualityUtil::Apply(qualityOption)) return;
    if (qualityDropdown) qualityDropdown->SetValueWithoutNotify(Screen::QualityLevel());
}

void ConfirmScreenChangeDialogRenderer::Describe(Type<ConfirmScreenChangeDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("confirmationTime", &ConfirmScreenChangeDialogRenderer::confirmationTime)
        .Field("timeLeftText", &ConfirmScreenChangeDialogRenderer::timeLeftText)
        .Operation("Confirm", &ConfirmScreenChangeDialogRenderer::Confirm)
        .Operation("Cancel", &ConfirmScreenChangeDialogRenderer::Cancel);
}

Routine ConfirmScreenChangeDialogRenderer::Show() {
    // Both are reset before the countdown starts: it measures from startedTime and runs only while
    // the status is Waiting, so an answer left from an earlier showing would end it at once.
    startedTime = Time::Now();
    confirmationStatus = Confirmation::Waiting;
    StartRoutine(countDown());
    co_yield DialogRenderer::Show();
}

Routine ConfirmScreenChangeDialogRenderer::countDown() {
    while (confirmationStatus == Confirmation::Waiting) {
        // The cast drops the fraction: with 10 seconds allowed and 9.25 gone, 0.75 becomes 0 and
        // the wait ends. The floor of 0 keeps a long frame from showing a negative number.
        const auto seconds = static_cast<int>(std::max(confirmationTime - (Time::Now() - startedTime), 0.0F));
        if (timeLeftText) timeLeftText->SetText(core::L::LT("settings.pc.confirmation.body", seconds));
        // No yield lies between the loop's check and this line, so an answer already given is not
        // overwritten.
        if (seconds == 0) confirmationStatus = Confirmation::Reverted;
        co_yield NextFrame;
    }
    co_yield NextFrame;
    // Left for another menu unanswered, it reverts all the same, but going back from it would take the player away
    // from the menu they went to.
    if (Visible() && animator && animator->GetBool("Visible")) GoBack();
}

}  // namespace kvr::menus
