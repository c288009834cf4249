#pragma once

#include <string>

#include "settings/preferences/pref_definition.h"

namespace kvr::app {

struct AppiraterTexts {
    std::string header;
    std::string body;
    std::string rateButton;
    std::string remindButton;
    std::string rejectButton;
};

/// The bridge to the device's rate-this-app prompt, which remembers the player's answers by itself.
namespace AppiraterHandler {

inline constexpr int numberOfSignificantEvents = 3;

/// Both hand over the texts; the first also registers the launch.
void SetupAppiraterText(const AppiraterTexts& texts);
void UpdateAppiraterText(const AppiraterTexts& texts);
/// The last texts in one line; empty before any.
const std::string& getLocalizedMessageStrings();

/// Counts one event, and asks for the prompt at every third.
void UpdateSignificantEventCount(settings::IntPrefDefinition& count);
void PopAppiraterMessage();
inline void ForcePopAppiraterMessage() {
    PopAppiraterMessage();
}
/// The prompt does its own reminding.
inline void RemindUserLaterToRate() {}
void ResetUserRateAppSettings();

}  // namespace AppiraterHandler

}  // namespace kvr::app
