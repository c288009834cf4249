#pragma once

#include <map>
#include <optional>
#include <string>

#include "commands/base/command.h"
#include "engine/device/platform.h"
#include "menus/widgets/edition_notice.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// A release of the app as the update server describes it.
struct UpdateVersionInfo {
    static void Describe(engine::Type<UpdateVersionInfo>& type);

    /// The first three numbers of a dotted version; none with fewer, or with one that is no 32-bit integer.
    static std::optional<UpdateVersionInfo> FromString(const std::string& text);
    /// `b` when it is strictly newer, else `a`.
    static const UpdateVersionInfo& compareVersion(const UpdateVersionInfo& a, const UpdateVersionInfo& b);

    /// "1.0.3".
    std::string ToVersionString() const;
    std::string ToString() const;

    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
    std::int32_t hotfixVersion = 0;
    std::string upgradeURL;
    bool forceClose = false;
};

/// Asks the update server whether a newer release of the app is published, and offers it.
class AutoUpdateCheck : public engine::Component {
public:
    static constexpr const char* PlatformAndroid = "android";
    static constexpr const char* PlatformIos = "ios";
    static constexpr const char* PlatformSwitch = "switch";
    static constexpr const char* PlatformSteam = "steam";
    static constexpr const char* TestsInAddress = "You can't use the word tests in the url on a release build!";

    static void Describe(engine::Type<AutoUpdateCheck>& type);

    static const std::map<engine::RuntimePlatform, std::string>& platformMap();

    /// Reads the published and the current version; a failed request leaves both as they were. An address that does
    /// not format, or with the word "tests" in it, fails the check, which then asks nothing.
    engine::Routine autoUpdateCheck();
    bool shouldUpgrade() const;
    /// Offers the store page; a forced update then quits, whatever the answer.
    engine::Routine DoUpgrade();

    std::string confirmKey = "confirm";
    std::string cancelKey = "cancel";
    std::string editorTestingPlatform = "ios";
    std::string platformString;
    std::optional<UpdateVersionInfo> upgradeVersion;
    std::optional<UpdateVersionInfo> currentVersion;
};

/// The update check, then the tutorial offer: what greets the player once the main menu is up. A check that fails
/// ends them both.
class GameInitStartupPrompts final : public commands::Command {
private:
    engine::Routine execute() override;
};

class PromptForUpdateCheck final : public commands::Command {
private:
    engine::Routine execute() override;
};

class PromptForTutorialMenu;

/// Offers the tutorial, unless the player said never, after a pause.
class GameInitTutorialPrompt : public commands::Command {
protected:
    virtual float GetPromptDelay(const PromptForTutorialMenu& dialog) const;

private:
    engine::Routine execute() override;
};

/// The same offer, as a match of the tutorial ends.
class ExitTutorialPrompt final : public GameInitTutorialPrompt {
protected:
    float GetPromptDelay(const PromptForTutorialMenu& dialog) const override;
};

class PromptForTutorialMenu : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<PromptForTutorialMenu>& type);

    static bool ShouldPrompt();

    virtual void Yes();
    /// A game edition starts its tutorial here; this edition says it has none.
    virtual void StartTutorialMatch() { ShowNoEditionNotice(); }
    void NotRightNow();
    void Never();

    float InitPromptDelay = 4;
    float ExitTutorialPromptDelay = 2;
};

/// Asks before the app quits.
class QuitConfirmDialog : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<QuitConfirmDialog>& type);

    void Confirm();
    void Deny() { GoBack(); }
};

}  // namespace kvr::menus
