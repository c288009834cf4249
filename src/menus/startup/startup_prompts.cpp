/*
 * Runs the questions asked at app start: first whether to update, then whether to play the
 * tutorial. GameInitStartupPrompts yields the two in turn, so the second waits until the first is
 * done. AutoUpdateCheck leaves the published and the current version in its fields, where
 * shouldUpgrade and DoUpgrade read them, so the check has to run before either. The tutorial offer
 * depends on a stored preference, which the dialog's Never switches off.
 */
#include "menus/startup/startup_prompts.h"

#include <charconv>

#include "app/preferences/prefs.h"
#include "app/services/open_url.h"
#include "commands/application/exit_application_control.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/device/application.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "net/analytics/analytics_message.h"
#include "net/analytics/analytics_singleton.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"
#include "ui/dialogs/click_shield.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::FindOrThrow;
using core::Finder::TryFind;

namespace {

// Bound for the random number offered to the address format; an address that changes from request
// to request is less likely to be answered from a cache.
constexpr int cacheBreakerLimit = 1000000;
/// Frames that a dialog's show may take to begin.
constexpr int ShowFrames = 30;

// Accepts the text only if all of it is a number that fits 32 bits: "12" gives 12, while "12b", an
// empty text and "99999999999" give none. A leading minus is read, a plus or a space is not.
std::optional<std::int32_t> readNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// None for a body that is not the record, in any way.
std::optional<UpdateVersionInfo> readPublished(const std::string& body) {
    try {
        return net::JSON::TryDeserialize<UpdateVersionInfo>(body);
    } catch (const Exception&) {
        // An unreadable answer ends as no published version, so shouldUpgrade says no and the
        // start goes on.
        return std::nullopt;
    }
}

// NotRightNow and Never both send this same message, so it does not tell which of them was chosen.
void sendSkipTutorial() {
    Value::Map data{{"device_id", core::DeviceUniqueIdentifier::ID()},
                    {"device_type", Application::DeviceTypeName()},
                    {"occured", Time::UtcMilliseconds()},
                    {"client_platform", Application::PlatformName()}};
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<net::ClientAnalyticsMessage>("SkipTutorial", data));
}

}  // namespace

void UpdateVersionInfo::Describe(Type<UpdateVersionInfo>& type) {
    type.Named("wux.src.menus.UpdateVersionInfo")
        .Field("majorVersion", &UpdateVersionInfo::majorVersion)
        .Field("minorVersion", &UpdateVersionInfo::minorVersion)
        .Field("hotfixVersion", &UpdateVersionInfo::hotfixVersion)
        .Field("upgradeURL", &UpdateVersionInfo::upgradeURL)
        .Field("forceClose", &UpdateVersionInfo::forceClose);
}

// Reads the first three parts and ignores the rest: "1.4.2" and "1.4.2.beta" both give 1, 4, 2.
// "1.4" has too few parts and "1..2" has an empty one, so both give none.
std::optional<UpdateVersionInfo> UpdateVersionInfo::FromString(const std::string& text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        // Without a further dot the length passed is npos, which takes everything up to the end of
        // the text.
        parts.emplace_back(std::string_view(text).substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 3) return std::nullopt;
    const auto major = readNumber(parts[0]);
    const auto minor = readNumber(parts[1]);
    const auto hotfix = readNumber(parts[2]);
    if (!major || !minor || !hotfix) return std::nullopt;
    return UpdateVersionInfo{.majorVersion = *major, .minorVersion = *minor, .hotfixVersion = *hotfix};
}

// Returns a reference to the higher of its two arguments, and a when they are equal, so the result
// must not outlive them. The parts compare as numbers from major to hotfix: 1.10.0 is above 1.9.5,
// which a comparison of texts would get wrong.
const UpdateVersionInfo& UpdateVersionInfo::compareVersion(const UpdateVersionInfo& a, const UpdateVersionInfo& b) {
    const auto numbers = [](const UpdateVersionInfo& version) {
        return std::tuple(version.majorVersion, version.minorVersion, version.hotfixVersion);
    };
    return numbers(b) > numbers(a) ? b : a;
}

std::string UpdateVersionInfo::ToVersionString() const {
    return std::to_string(majorVersion) + "." + std::to_string(minorVersion) + "." + std::to_string(hotfixVersion);
}

std::string UpdateVersionInfo::ToString() const {
    return "[UpdateVersionInfo majorVersion=" + std::to_string(majorVersion) +
           ", minorVersion=" + std::to_string(minorVersion) + ", hotfixVersion=" + std::to_string(hotfixVersion) +
           ", upgradeURL=" + upgradeURL + "]";
}

void AutoUpdateCheck::Describe(Type<AutoUpdateCheck>& type) {
    type.Base<Component>()
        .Field("confirmKey", &AutoUpdateCheck::confirmKey)
        .Field("cancelKey", &AutoUpdateCheck::cancelKey)
        .Field("editorTestingPlatform", &AutoUpdateCheck::editorTestingPlatform);
}

// The editors are not listed because autoUpdateCheck handles them before it looks here. A platform
// missing from both ends the check before any request.
const std::map<RuntimePlatform, std::string>& AutoUpdateCheck::platformMap() {
    static const std::map<RuntimePlatform, std::string> names{{RuntimePlatform::Mac, PlatformSteam},
                                                              {RuntimePlatform::Windows, PlatformSteam},
                                                              {RuntimePlatform::Android, PlatformAndroid},
                                                              {RuntimePlatform::IPhone, PlatformIos},
                                                              {RuntimePlatform::Switch, PlatformSwitch}};
    return names;
}

// Fills upgradeVersion and currentVersion once the request has succeeded. Each early return leaves
// them as they were, so callers test both before using them.
Routine AutoUpdateCheck::autoUpdateCheck() {
    const RuntimePlatform platform = Application::Platform();
    if (platform == RuntimePlatform::MacEditor || platform == RuntimePlatform::WindowsEditor) {
        platformString = editorTestingPlatform;
    } else if (const auto found = platformMap().find(platform); found != platformMap().end()) {
        platformString = found->second;
    } else {
        co_return;
    }
    // An address that does not format fails the check, as a refused one does.
    const std::string address = core::Format(Prefs::Get().UpdateCheckURL.Get().value_or(""), platformString,
                                             Random::Range(0, cacheBreakerLimit));
    // Thrown before the request is made, so an address containing "tests" is never contacted.
    if (address.find("tests") != std::string::npos) throw InvalidOperationException(TestsInAddress);
    if (address.empty()) co_return;
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        address, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without));
    co_yield request;
    if (request->Status().Failed()) co_return;
    upgradeVersion = readPublished(request->Response().Text().value_or(""));
    currentVersion = UpdateVersionInfo::FromString(core::ClientVersion::Version());
}

bool AutoUpdateCheck::shouldUpgrade() const {
    if (!upgradeVersion || !currentVersion || platformString == PlatformSwitch) return false;
    // compareVersion hands back one of its arguments, so comparing addresses tells which one won.
    // Current 2.3.1 against published 2.3.1 is a tie, returns the current one and gives false;
    // published 2.4.0 gives true.
    return &UpdateVersionInfo::compareVersion(*currentVersion, *upgradeVersion) == &*upgradeVersion;
}

// Both versions must be present, as they are dereferenced here without a test;
// PromptForUpdateCheck sees to that on either of its ways in.
Routine AutoUpdateCheck::DoUpgrade() {
    // The copy lives in the routine itself, so the address and the forced flag remain usable after
    // the wait even if the component is gone by then.
    const UpdateVersionInfo published = *upgradeVersion;
    const auto dialog = FindOrThrow<ConfirmOrCancelDialog>();
    dialog->WithMessage(core::L::LT(published.forceClose ? "auto.update.body.forced" : "auto.update.body",
                                    currentVersion->ToVersionString(), published.ToVersionString()),
                        confirmKey, cancelKey);
    co_yield dialog->ShowUntilResolved();
    // A dialog taken away before it was answered has not been confirmed; a forced update quits all the same.
    const bool confirmed = dialog && dialog->Result.value_or(false);
    // Opening the address is awaited before a forced update quits the app, since quitting first
    // would leave no chance to open it.
    if (confirmed) co_yield std::make_shared<app::OpenURL>(published.upgradeURL);
    if (published.forceClose) commands::ExitApplicationControl::GlobalForceQuit();
}

// The order keeps the two dialogs apart: the tutorial offer does not begin until the update
// question has been answered or found unnecessary.
Routine GameInitStartupPrompts::execute() {
    co_yield std::make_shared<PromptForUpdateCheck>();
    co_yield std::make_shared<GameInitTutorialPrompt>();
}

Routine PromptForUpdateCheck::execute() {
    const auto check = TryFind<AutoUpdateCheck>();
    // A scene without an AutoUpdateCheck simply asks no update question.
    if (!check) co_return;
    co_yield check->autoUpdateCheck();
    const bool bothKnown = check->upgradeVersion && check->currentVersion;
    // The preference brings up the question whichever version is higher, but still needs both of
    // them known for its text.
    if ((Prefs::Get().ForceUpdatePrompt.Get() && bothKnown) || check->shouldUpgrade()) {
        // Cleared before the dialog opens, because DoUpgrade may quit the app and the forced
        // question would otherwise come back at the next start.
        Prefs::Get().ForceUpdatePrompt.Set(false);
        co_yield check->DoUpgrade();
    }
}

float GameInitTutorialPrompt::GetPromptDelay(const PromptForTutorialMenu& dialog) const {
    return dialog.InitPromptDelay;
}

// Reads a different field of the same dialog, so the wait after the tutorial can be set apart from
// the one at app start.
float ExitTutorialPrompt::GetPromptDelay(const PromptForTutorialMenu& dialog) const {
    return dialog.ExitTutorialPromptDelay;
}

Routine GameInitTutorialPrompt::execute() {
    // With the preference off the routine ends here, before it looks for the dialog, so none needs
    // to exist.
    if (!PromptForTutorialMenu::ShouldPrompt()) co_return;
    const auto dialog = FindOrThrow<PromptForTutorialMenu>();
    co_yield WaitForSeconds{GetPromptDelay(*dialog)};
    // The one that a transition brings in is shown after the offer, and would cover it: the offer waits for it.
    for (auto shield = TryFind<ui::ClickShield>(); shield && shield->Raised(); shield = TryFind<ui::ClickShield>()) {
        // The shield is looked up again for each frame, so the wait also ends when the shield is
        // gone and not only when it is lowered.
        co_yield NextFrame;
    }
    // A scene change during the wait takes the dialog away, and then the offer fails for want of it.
    Ref<PromptForTutorialMenu> shown;
    if (const auto top = ui::DialogRenderer::Top()) {
        // An open dialog takes the offer on top of itself; with none open, the offer is found and
        // its show is run directly.
        shown = top->Push<PromptForTutorialMenu>();
    } else {
        shown = FindOrThrow<PromptForTutorialMenu>();
        // Run as a command of its own and not awaited, so that the frame count below can watch
        // whether the dialog becomes visible.
        commands::CommandUtil::Execute(shown->Show());
    }
    // Its show takes a frame or two to begin; one that cannot begin ends the wait, and so does a dialog destroyed
    // once shown, which no longer covers anything.
    for (int frame = 0; frame < ShowFrames && shown && !shown->Visible(); ++frame) co_yield NextFrame;
    // The prompt is finished only when the dialog is hidden again, which holds back whatever waits
    // for this routine.
    if (shown) co_yield shown->WaitUntilHidden();
}

void PromptForTutorialMenu::Describe(Type<PromptForTutorialMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("InitPromptDelay", &PromptForTutorialMenu::InitPromptDelay)
        .Field("ExitTutorialPromptDelay", &PromptForTutorialMenu::ExitTutorialPromptDelay)
        .Operation("Yes", &PromptForTutorialMenu::Yes)
        .Operation("NotRightNow", &PromptForTutorialMenu::NotRightNow)
        .Operation("Never", &PromptForTutorialMenu::Never);
}

bool PromptForTutorialMenu::ShouldPrompt() {
    return Prefs::Get().ShowTutorialClient.Get();
}

// Leaves the preference as it is and sends no skip message. The dialog is told to go back before
// the match is started.
void PromptForTutorialMenu::Yes() {
    GoBack();
    StartTutorialMatch();
}

// The preference stays on, so the offer returns the next time a tutorial prompt runs.
void PromptForTutorialMenu::NotRightNow() {
    sendSkipTutorial();
    GoBack();
}

// Switches the preference off, after which ShouldPrompt is false and the tutorial prompt ends
// without showing anything.
void PromptForTutorialMenu::Never() {
    Prefs::Get().ShowTutorialClient.Set(false);
    sendSkipTutorial();
    GoBack();
}

void QuitConfirmDialog::Describe(Type<QuitConfirmDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Operation("Confirm", &QuitConfirmDialog::Confirm)
        .Operation("Deny", &QuitConfirmDialog::Deny);
}

// Uses the same forced quit as a forced update, with no further question.
void QuitConfirmDialog::Confirm() {
    commands::ExitApplicationControl::GlobalForceQuit();
}

}  // namespace kvr::menus
