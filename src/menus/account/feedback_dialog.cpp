/*
 * Lets a player write a message and posts it with details of the device and the account. `Show`
 * empties the form and settles whether the player counts as logged in, which `OnFrame` and
 * `Compose` then go by. `SendFeedback` takes a snapshot through `Compose` and starts `send`, which
 * posts it, closes the dialog and reports the outcome over the menu beneath.
 */
#include "menus/account/feedback_dialog.h"

#include "app/preferences/prefs.h"
#include "commands/chains/outcomes.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/device/system_info.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

namespace {

// An empty preference becomes no value, so that the post leaves the member out instead of carrying
// an empty text.
std::optional<std::string> unlessEmpty(std::optional<std::string> text) {
    return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

void FeedbackData::Describe(Type<FeedbackData>& type) {
    type.Named("wux.src.menus.FeedbackData")
        .Field("accountID", &FeedbackData::AccountID)
        .Field("email", &FeedbackData::Email)
        .Field("text", &FeedbackData::Text)
        .Field("screenName", &FeedbackData::ScreenName)
        .Field("screenNameID", &FeedbackData::ScreenNameID)
        .Field("model", &FeedbackData::Model)
        .Field("os", &FeedbackData::OS)
        .Field("version", &FeedbackData::Version)
        .Field("deviceID", &FeedbackData::DeviceID)
        .Field("feedbackType", &FeedbackData::FeedbackType)
        .Field("userreported", &FeedbackData::UserReported);
}

void FeedBackDialog::Describe(Type<FeedBackDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("input", &FeedBackDialog::input)
        .Field("email", &FeedBackDialog::email)
        .Field("invalidEmailIcon", &FeedBackDialog::invalidEmailIcon)
        .Field("submit", &FeedBackDialog::submit)
        .Operation("SendFeedback", &FeedBackDialog::SendFeedback);
}

Routine FeedBackDialog::Show() {
    input->SetText("");
    email->SetText("");
    co_yield DialogRenderer::Show();
    // A player with a remembered user counts as logged in, whether or not a session is open. Such
    // a player need not give an address, so the field is hidden.
    isLoggedIn = !Prefs::Get().RememberedUser.Get().value_or("").empty();
    email->sceneObject().SetActive(!isLoggedIn);
    // The panel fades in after the show, so its buttons are still inactive here.
    if (const auto parent = email->transform().Parent()) {
        if (const auto button = parent->sceneObject().GetComponentInParent<Button>(Inactive::Include))
            button->SetInteractable(!isLoggedIn);
    }
}

void FeedBackDialog::OnFrame() {
    if (!Visible()) return;
    const std::string& address = email->Text();
    const bool emailValid = core::Strings::Matches(address, emailRegex);
    submit->SetInteractable(!input->Text().empty() && (isLoggedIn || emailValid));
    const bool invalid = !address.empty() && !emailValid;
    // `shownInvalidEmail` starts without a value, which equals neither true nor false, so the
    // first visible frame sets the icon in either case.
    if (shownInvalidEmail == invalid) return;
    shownInvalidEmail = invalid;
    invalidEmailIcon->SetActive(invalid);
}

FeedbackData FeedBackDialog::Compose() const {
    const SystemInfo& system = SystemInfo::Current();
    FeedbackData data{.Text = input->Text(),
                      .Model = system.deviceModel,
                      .OS = system.operatingSystem,
                      .Version = core::ClientVersion::Version(),
                      .DeviceID = core::DeviceUniqueIdentifier::ID(),
                      .FeedbackType = "Feedback"};
    if (!isLoggedIn) {
        // `SendFeedback` checks only the text, so the address can still be empty here.
        data.Email = email->Text().empty() ? "Guest" : email->Text();
        return data;
    }
    const Prefs& prefs = Prefs::Get();
    data.ScreenName = unlessEmpty(prefs.RememberedScreenname.Get());
    data.ScreenNameID = unlessEmpty(prefs.RememberedScreennameID.Get());
    // Without a provider or a signed-in account the id stays out, though the remembered names may
    // still go along.
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    if (const auto id = accounts ? accounts->SignedInAccountID() : std::nullopt) data.AccountID = id->ToString();
    data.Email = prefs.RememberedUser.Get();
    return data;
}

void FeedBackDialog::SendFeedback() {
    if (input->Text().empty()) return;
    StartRoutine(send(Compose()));
}

commands::FailableCommandPtr FeedBackDialog::PostKVRFeedback(const FeedbackData& data) {
    // `SubmitPath` ends in `client=`, so the client has to come last.
    const std::string address =
        Prefs::Get().NotificationURL.Get().value_or("") + SubmitPath + core::ClientVersion::Client();
    return std::make_shared<net::HttpPostRequest>(
        address, net::JSON::ToJSON(data),
        online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without,
                                          {{"X-API-Key", Prefs::Get().FeedbackNotificationAPIKey.Get().value_or("")}}));
}

Routine FeedBackDialog::send(FeedbackData data) {
    // The spinner is the outermost wrapper and so covers the whole attempt, its time limit
    // included. `data` is taken by value, since the routine goes on after the call that started it
    // has returned.
    const commands::FailableCommandPtr post = PostKVRFeedback(data) | commands::WithExceptionHandling() |
                                              commands::InterruptAfter(PostTimeout) |
                                              ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    co_yield post;
    // The answer goes over the menu that this dialog goes back to, which would otherwise cover it.
    GoBack();
    co_yield WaitUntilHidden();
    // The menu gone back to takes the top a frame into its show; the answer goes over it, so that it hands the top
    // back to that menu when it is answered.
    const Ref<DialogRenderer> self(this);
    // The wait is capped at 30 frames, as this dialog may stay on top when no other menu takes its
    // place.
    for (int frame = 0; frame < 30 && Top() == self; ++frame) co_yield NextFrame;
    const auto top = Top();
    if (!top) co_return;
    // Only a delivered message is thanked for; any failure reads as the service not answering in time.
    if (post->Status().Failed()) {
        top->Push<ui::ErrorDialog>()->WithMessage(core::L::LT("dialogmessages.feedback.timeout"));
    } else {
        top->Push<ui::OkDialog>()->WithMessage(core::L::LT("dialogmessages.feedback.success"), core::L::LT("success"));
    }
}

}  // namespace kvr::menus
