/*
 * Drives the options dialogs of the menus, the playmat and offline play, with the components that
 * open them or adapt them to the match. Most buttons only move on to another dialog; leaving a
 * match and opening the licence address run commands through helpers shared by the first two
 * dialogs. The menu dialog picks its online or offline objects on each show, while the playmat
 * dialog turns board selection off when shown and on again when hidden. In both, the first Show
 * must have begun before GoBack has an effect.
 */
#include "menus/options/options_menus.h"

#include <array>

#include "app/preferences/prefs.h"
#include "app/scenes/scene_names.h"
#include "app/services/open_url.h"
#include "commands/application/exit_application_control.h"
#include "commands/runners/command_util.h"
#include "content/localization/text_localization.h"
#include "core/localization/l.h"
#include "core/scene/scene_object_util.h"
#include "core/text/format.h"
#include "core/text/to_text.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "match/online/match_control.h"
#include "match/online/quillan_online_match.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/feedback_dialog.h"
#include "menus/account/login_form.h"
#include "menus/account/password_dialogs.h"
#include "menus/options/audio_options.h"
#include "menus/options/tray_selection.h"
#include "menus/options/video_options.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/rules/rules_dialog.h"
#include "menus/startup/startup_prompts.h"
#include "net/session/session_provider.h"
#include "playmat/exit/match_exit.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::FindOrThrow;
using core::Finder::TryFind;

namespace {

// Empty entries are skipped, and so are objects whose own flag already has the wanted value.
void setAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object && object->ActiveSelf() != active) object->SetActive(active);
    }
}

/// Window modes and quitting belong to a desktop; a phone or a console has neither.
void hideOffDesktop(const std::vector<Ref<SceneObject>>& desktopOnly) {
    // Only ever turns objects off; on a desktop they keep the state they have.
    if (DeviceTypeOf(Application::Platform()) != DeviceType::Desktop) setAllActive(desktopOnly, false);
}

// The pointer's flag is the reverse of this one: enabled true passes false. A scene without the
// pointer is left alone.
void setSelections(bool enabled) {
    if (const auto pointer = TryFind<playmat::WuxClickAndDrag>()) pointer->SetDisableSelections(!enabled);
}

void openEula(const Ref<Component>& origin, bool withLocale) {
    const std::string address = Prefs::Get().EulaAgreementUrl.Get().value_or("");
    std::string url = address;
    // The query is simply appended, so the stored address must not have one of its own: an address
    // ending in "/eula" becomes "/eula?locale=" and the current locale.
    if (withLocale) url = address + "?locale=" + core::ToText(content::TextLocalization::CurrentLocale());
    commands::CommandUtil::Execute(std::make_shared<app::OpenURL>(url, origin));
}

void returnToMenus() {
    // Normal speed comes back before the quit command starts, so a scale changed during the match
    // does not hold while it runs.
    Time::SetScale(1);
    commands::CommandUtil::Execute(std::make_shared<match::SaveAndQuitMatch>(false));
}

}  // namespace

// Compares whole names. A new playmat scene has to be added to the list, or the options menu would
// show its online or offline objects there.
bool IsPlaymatScene(const std::string& sceneName) {
    using namespace app::SceneNames;
    static constexpr std::array playmats{Playmat, Playmat_Phone, Playmat_Solo, Playmat_Solo_Phone};
    return std::ranges::find(playmats, sceneName) != playmats.end();
}

void OptionsMenuRenderer::Describe(Type<OptionsMenuRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("username", &OptionsMenuRenderer::username)
        .Field("offlineOnly", &OptionsMenuRenderer::offlineOnly)
        .Field("onlineOnly", &OptionsMenuRenderer::onlineOnly)
        .Field("desktopOnly", &OptionsMenuRenderer::desktopOnly)
        .Operation("ShowChangePassword", &OptionsMenuRenderer::ShowChangePassword)
        .Operation("OpenRules", &OptionsMenuRenderer::OpenRules)
        .Operation("OpenFeedback", &OptionsMenuRenderer::OpenFeedback)
        .Operation("OpenEula", &OptionsMenuRenderer::OpenEula)
        .Operation("OpenEulaInApp", &OptionsMenuRenderer::OpenEulaInApp)
        .Operation("OpenSoundOptions", &OptionsMenuRenderer::OpenSoundOptions)
        .Operation("OpenGameOptions", &OptionsMenuRenderer::OpenGameOptions)
        .Operation("OpenVideoOptions", &OptionsMenuRenderer::OpenVideoOptions)
        .Operation("OpenTraySelection", &OptionsMenuRenderer::OpenTraySelection)
        .Operation("OpenChallenges", &OptionsMenuRenderer::OpenChallenges)
        .Operation("LogIn", &OptionsMenuRenderer::LogIn)
        .Operation("ChangeUser", &OptionsMenuRenderer::ChangeUser)
        .Operation("SignOut", &OptionsMenuRenderer::SignOut)
        .Operation("QuitGame", &OptionsMenuRenderer::QuitGame)
        .Operation("Resign", &OptionsMenuRenderer::Resign)
        .Operation("ReturnToMenus", &OptionsMenuRenderer::ReturnToMenus);
}

void OptionsMenuRenderer::OnCreate() {
    // Done once, at creation. An object listed here should not also be in the online or offline
    // list, since Show could turn it on again.
    hideOffDesktop(desktopOnly);
}

Routine OptionsMenuRenderer::Show() {
    // Set before the first yield, so GoBack already works while the dialog is still opening.
    modelMade = true;
    co_yield DialogRenderer::Show();
    // A launch token signs the player in without anything to remember, so the live session counts as well.
    const auto session = TryFind<net::SessionProvider>();
    // Either sign is enough. With auto login off but an initialized session, online is true: the
    // online objects are shown and the offline ones hidden.
    const bool online = Prefs::Get().RememberAutoLogin.Get() || (session && session->Initialized());
    // On a playmat both groups are hidden, whatever the session; the name below is still filled
    // in.
    if (IsPlaymatScene(Scenes::ActiveName())) {
        setAllActive(offlineOnly, false);
        setAllActive(onlineOnly, false);
    } else {
        setAllActive(onlineOnly, online);
        setAllActive(offlineOnly, !online);
    }
    if (!username) co_return;
    // A signed-out player's name stays remembered for the form, but the menu does not call them signed in.
    const std::string name = online ? Prefs::Get().RememberedScreenname.Get().value_or("") : "";
    // An empty name clears the label, so that neither a sentence with a gap nor the text of an
    // earlier show stays on it.
    username->SetText(name.empty() ? "" : core::L::LT("login.loggedInAs", name));
}

void OptionsMenuRenderer::GoBack() {
    if (modelMade) DialogRenderer::GoBack();
}

void OptionsMenuRenderer::ShowChangePassword() {
    Goto<ChangePasswordDialog>();
}

void OptionsMenuRenderer::OpenRules() {
    Goto<RulesDialog>();
}

void OptionsMenuRenderer::OpenFeedback() {
    Goto<FeedBackDialog>();
}

void OptionsMenuRenderer::OpenEula() {
    openEula(Ref<Component>(this), true);
}

void OptionsMenuRenderer::OpenEulaInApp() {
    Goto<EulaRenderer>();
}

void OptionsMenuRenderer::OpenSoundOptions() {
    Goto<SoundOptionsRenderer>();
}

void OptionsMenuRenderer::OpenGameOptions() {
    Goto<GameOptionsRenderer>();
}

void OptionsMenuRenderer::OpenVideoOptions() {
    Goto<VideoOptionsRenderer>();
}

void OptionsMenuRenderer::OpenTraySelection() {
    Goto<TraySelectionDialog>();
}

void OptionsMenuRenderer::OpenChallenges() {
    commands::CommandUtil::Execute(std::make_shared<ShowAndUpdateChallengeDialog>(false));
}

void OptionsMenuRenderer::LogIn() {
    logIn(false);
}

void OptionsMenuRenderer::ChangeUser() {
    logIn(true);
}

void OptionsMenuRenderer::SignOut() {
    // This only opens the question and sets which dialog follows it; the signing out is not done
    // here.
    Push<LogOutConfirmation>()->ThenContinueTo<ui::DefaultDialogRenderer>();
}

// Opens the one login form for both buttons; they differ only in whether the form is switched to
// changing the user first.
void OptionsMenuRenderer::logIn(bool changeUser) {
    const auto top = Top();
    const auto form = FindOrThrow<LoginForm>();
    // With the form already on top, a second press ends here, before it could switch the open form
    // to changing the user.
    if (top == form) return;
    if (changeUser) form->ToChangeUser();
    // The step starts from the dialog on top, which need not be this menu; with none on top, this
    // menu stands in.
    const Ref<DialogRenderer> from = top ? top : Ref<DialogRenderer>(this);
    from->Goto(form);
    form->ThenContinueTo<ui::DefaultDialogRenderer>();
}

void OptionsMenuRenderer::QuitGame() {
    // The confirmation is optional: a scene without that dialog quits at once, without asking.
    if (TryFind<QuitConfirmDialog>()) {
        Goto<QuitConfirmDialog>();
        return;
    }
    commands::ExitApplicationControl::GlobalForceQuit();
}

void OptionsMenuRenderer::Resign() {
    Goto<playmat::ResignDialogRenderer>();
}

void OptionsMenuRenderer::ReturnToMenus() {
    // The dialog is hidden before the command that leaves the match is started.
    Hide();
    returnToMenus();
}

void OptionsPlaymatRenderer::Describe(Type<OptionsPlaymatRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("desktopOnly", &OptionsPlaymatRenderer::desktopOnly)
        .Operation("Resign", &OptionsPlaymatRenderer::Resign)
        .Operation("OpenRules", &OptionsPlaymatRenderer::OpenRules)
        .Operation("OpenEula", &OptionsPlaymatRenderer::OpenEula)
        .Operation("OpenEulaInApp", &OptionsPlaymatRenderer::OpenEulaInApp)
        .Operation("ShowChallenges", &OptionsPlaymatRenderer::ShowChallenges)
        .Operation("OpenSoundOptions", &OptionsPlaymatRenderer::OpenSoundOptions)
        .Operation("OpenGameOptions", &OptionsPlaymatRenderer::OpenGameOptions)
        .Operation("OpenVideoOptions", &OptionsPlaymatRenderer::OpenVideoOptions)
        .Operation("Cancel", &OptionsPlaymatRenderer::Cancel)
        .Operation("ReturnToMenus", &OptionsPlaymatRenderer::ReturnToMenus);
}

void OptionsPlaymatRenderer::OnCreate() {
    hideOffDesktop(desktopOnly);
}

Routine OptionsPlaymatRenderer::Show() {
    modelMade = true;
    // Comes before the yield, so the board takes no selection while the dialog is still opening.
    setSelections(false);
    co_yield commands::CommandUtil::Execute(DialogRenderer::Show());
}

// Cancel and ReturnToMenus both close through here, which gives the board its selection back. It
// is turned on whatever it was before Show, as that state is not kept.
void OptionsPlaymatRenderer::Hide() {
    DialogRenderer::Hide();
    setSelections(true);
}

void OptionsPlaymatRenderer::GoBack() {
    if (modelMade) DialogRenderer::GoBack();
}

void OptionsPlaymatRenderer::Resign() {
    Goto<playmat::ResignDialogRenderer>();
}

void OptionsPlaymatRenderer::OpenRules() {
    // Goes on from the dialog on top, or from this one when there is none.
    const auto top = Top();
    (top ? top : Ref<DialogRenderer>(this))->Goto<RulesDialog>();
}

void OptionsPlaymatRenderer::OpenEula() {
    // Uses the stored address as it is, without the locale that the menu's version adds.
    openEula(Ref<Component>(this), false);
}

void OptionsPlaymatRenderer::OpenEulaInApp() {
    Goto<EulaRenderer>();
}

void OptionsPlaymatRenderer::ShowChallenges() {
    commands::CommandUtil::Execute(std::make_shared<ShowAndUpdateChallengeDialog>(false));
}

void OptionsPlaymatRenderer::OpenSoundOptions() {
    Goto<SoundOptionsRenderer>();
}

void OptionsPlaymatRenderer::OpenGameOptions() {
    Goto<GameOptionsRenderer>();
}

void OptionsPlaymatRenderer::OpenVideoOptions() {
    Goto<VideoOptionsRenderer>();
}

void OptionsPlaymatRenderer::ReturnToMenus() {
    // Hiding first also turns board selection on again before the match is left.
    Hide();
    returnToMenus();
}

void OfflineOptionsMenu::Describe(Type<OfflineOptionsMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Operation("OpenSoundOptions", &OfflineOptionsMenu::OpenSoundOptions)
        .Operation("OpenFeedback", &OfflineOptionsMenu::OpenFeedback);
}

void OfflineOptionsMenu::OpenSoundOptions() {
    Goto<SoundOptionsRenderer>();
}

void OfflineOptionsMenu::OpenFeedback() {
    Goto<FeedBackDialog>();
}

void OptionsMenuButton::Describe(Type<OptionsMenuButton>& type) {
    type.Base<Component>()
        .Operation("OpenPlaymatOptions", &OptionsMenuButton::OpenPlaymatOptions)
        .Operation("OpenOptions", &OptionsMenuButton::OpenOptions);
}

// The playmat dialog may be absent, but the fallback needs an options menu: with neither in the
// scene, the lookup in OpenOptions throws.
void OptionsMenuButton::OpenPlaymatOptions() {
    if (const auto playmat = TryFind<OptionsPlaymatRenderer>()) {
        commands::CommandUtil::Execute(playmat->Show());
        return;
    }
    OpenOptions();
}

void OptionsMenuButton::OpenOptions() {
    commands::CommandUtil::Execute(FindOrThrow<OptionsMenuRenderer>()->Show());
}

void PemmetOptionsMenuController::Describe(Type<PemmetOptionsMenuController>& type) {
    type.Base<Component>()
        .Field("persistentMatchButtons", &PemmetOptionsMenuController::persistentMatchButtons)
        .Field("nonPersistentMatchButtons", &PemmetOptionsMenuController::nonPersistentMatchButtons)
        .Operation("UpdateMenuButtons", &PemmetOptionsMenuController::UpdateMenuButtons);
}

bool PemmetOptionsMenuController::IsMatchPersistent(const match::MatchModel& matchModel) {
    if (matchModel.IsTutorial()) return false;
    // The match's own object is asked first and the whole scene only after that. With no online
    // component in either place the match counts as lasting; with one, a live match gives false
    // and any other true.
    Ref<match::QuillanOnlineMatch> online = matchModel.sceneObject().GetComponent<match::QuillanOnlineMatch>();
    if (!online) online = TryFind<match::QuillanOnlineMatch>();
    return !online || !online->IsLive();
}

// Runs on each enable and when called as an operation. Nothing watches the match in between, so a
// change while the menu is open needs another call.
void PemmetOptionsMenuController::UpdateMenuButtons() {
    const auto model = TryFind<match::MatchModel>();
    // No match at all counts as persistent, so just the first group is shown then.
    const bool persistent = !model || IsMatchPersistent(*model);
    if (persistentMatchButtons) persistentMatchButtons->SetActive(persistent);
    if (nonPersistentMatchButtons) nonPersistentMatchButtons->SetActive(!persistent);
}

void PlatformChallengeRenderer::Describe(Type<PlatformChallengeRenderer>& type) {
    type.Base<Component>().Field("templates", &PlatformChallengeRenderer::templates);
}

void PlatformChallengeRenderer::OnStart() {
    // The template is asked for once, at start, and the new object is not kept, so nothing here
    // updates or replaces it later.
    core::SceneObjectUtil::InstantiateAndZero(templates.GetTemplate(), transform(), false);
}

}  // namespace kvr::menus
