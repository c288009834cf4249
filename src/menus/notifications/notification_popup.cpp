/*
 * Builds the text of a pop-up about an online game and shows it as a dialog on the stack. The
 * data's constructor localizes title and body once; Show stores that data, ShowOnStack copies it
 * into the labels and picks the button group, and Hide drops it. ShowOnStack ends at once when no
 * data is stored. GoToGame hands the press to a WuxNotifications on the same object, or else moves
 * to the game itself.
 */
#include "menus/notifications/notification_popup.h"

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/strings.h"
#include "data/attributes/rv_attributes.h"
#include "menus/notifications/wux_notifications.h"
#include "net/account/account_provider.h"
#include "playmat/exit/match_exit.h"

namespace kvr::menus {

using namespace engine;

namespace {

constexpr std::size_t mostNamedVariants = 4;

}  // namespace

std::optional<std::string> SignedInScreenName() {
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    if (!accounts || !accounts->Initialized() || !accounts->Account()) return std::nullopt;
    return accounts->Account()->GetAttribute(data::RVAttributes::ScreenName)->Value();
}

NotificationPopupData::NotificationPopupData(const std::string& titleKey, const std::string& bodyKey,
                                             const std::vector<std::string>& userNames,
                                             std::optional<core::GameID> gameID, bool actionable,
                                             const std::optional<std::string>& screenName)
    : Title(core::L::LT(titleKey)), GameID(std::move(gameID)), IsActionable(actionable) {
    // Names are trimmed before the comparison, so " Ann " is left out for the screen name "Ann".
    // Without a screen name nothing is left out, and the local player counts as one of the others.
    for (const std::string& name : userNames) {
        std::string trimmed = core::Strings::Trim(name);
        if (screenName && trimmed == *screenName) continue;
        usernames.push_back(std::move(trimmed));
    }
    // Two other names give variant 3 and a key ending in ".3"; five give min(6, 4) = 4, with all
    // five still passed as arguments.
    const std::size_t variant = std::min(usernames.size() + 1, mostNamedVariants);
    std::vector<core::FormatArg> args;
    for (const std::string& name : usernames) args.emplace_back(name);
    Body = core::L::Localizer().Localize(bodyKey + "." + std::to_string(variant), args);
}

void NotificationPopupDialog::Describe(Type<NotificationPopupDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("title", &NotificationPopupDialog::title)
        .Field("body", &NotificationPopupDialog::body)
        .Field("actionableButtons", &NotificationPopupDialog::actionableButtons)
        .Field("nonActionableButtons", &NotificationPopupDialog::nonActionableButtons)
        .Operation("GoToGame", &NotificationPopupDialog::GoToGame);
}

Routine NotificationPopupDialog::Show(NotificationPopupData data) {
    popupData = std::move(data);
    co_yield ShowOnStack();
}

Routine NotificationPopupDialog::ShowOnStack() {
    if (!shouldShow || !popupData) co_return;
    goingToGame = false;
    if (title) title->text = popupData->Title;
    body->text = popupData->Body;
    if (actionableButtons) actionableButtons->SetActive(popupData->IsActionable);
    if (nonActionableButtons) nonActionableButtons->SetActive(!popupData->IsActionable);
    co_yield DialogRenderer::ShowOnStack();
}

void NotificationPopupDialog::Hide() {
    // This has to read the data before the reset below. Closing a pop-up that is not actionable
    // leaves shouldShow as it was.
    if (popupData && popupData->IsActionable) shouldShow = false;
    popupData.reset();
    DialogRenderer::Hide();
}

void NotificationPopupDialog::GoToGame() {
    // The flag makes a second press do nothing until ShowOnStack clears it for the next pop-up.
    if (goingToGame || !popupData || !popupData->IsActionable) return;
    goingToGame = true;
    if (const auto display = GetComponent<WuxNotifications>()) {
        display->GoToGame();
        return;
    }
    if (popupData->GameID) {
        commands::CommandUtil::Execute(std::make_shared<playmat::MoveToPBMPlaymat>(*popupData->GameID));
    }
}

void PushNotificationResponder::Describe(Type<PushNotificationResponder>& type) {
    type.Base<Component>();
}

}  // namespace kvr::menus
