/*
 * Downloads a published notice and shows it in the current language. The fetch hides the box,
 * builds the address, and keeps the parsed message, so that ChangeLocalizedText can draw it again
 * later without another download. Dates follow the culture that DateCultureOf gives for the
 * locale.
 */
#include "app/messages/show_system_message_behaviour.h"

#include "app/preferences/prefs.h"
#include "content/bundles/asset_manager.h"
#include "content/localization/text_localization.h"
#include "core/services/finder.h"
#include "core/time/short_date.h"
#include "engine/scene/rect_transform.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"

namespace kvr::app {

using namespace engine;

namespace {

std::string dateText(std::int64_t unixMilliseconds) {
    return core::ToShortDateString(core::UnixTimeUtil::DateTimeFromMilliseconds(unixMilliseconds),
                                   DateCultureOf(content::TextLocalization::CurrentLocale()));
}

}  // namespace

std::string DateCultureOf(content::Locale locale) {
    // Their names read as other languages: "dk" is none, "se" Northern Sami and "vn" none.
    using enum content::Locale;
    // Swapping the underscore for a hyphen would give "dk-DK" here, which is no culture for
    // Danish.
    if (locale == dk_DK) return "da-DK";
    if (locale == se_SE) return "sv-SE";
    return locale == vn_VN ? "vi-VN" : content::TextLocalization::ToIETF(locale);
}

void ShowSystemMessageBehaviour::Describe(Type<ShowSystemMessageBehaviour>& type) {
    using Self = ShowSystemMessageBehaviour;
    type.Base<Component>()
        .Field("messageBox", &Self::messageBox)
        .Field("urgencyContainer", &Self::urgencyContainer)
        .Field("messageLabel", &Self::messageLabel)
        .Field("urgentLabelX", &Self::urgentLabelX)
        .Field("urgentLabelWidth", &Self::urgentLabelWidth)
        .Field("messageLocation", &Self::messageLocation)
        .Operation("ChangeLocalizedText", &Self::ChangeLocalizedText);
}

Routine ShowSystemMessageBehaviour::fetch() {
    // Everything is hidden before the first exit, so a missing address or a failed request leaves
    // no empty box on screen.
    messageLabel->text.clear();
    urgencyContainer->SetActive(false);
    messageBox->SetActive(false);

    const std::string base = Prefs::Get().VersionURL.Get().value_or("");
    if (base.empty()) co_return;
    // Without the suffix a cache between here and the server may answer with a message taken down long ago.
    const auto assets = core::Finder::TryFind<content::AssetManager>();
    const std::string& suffix =
        assets && !assets->antiCacheMechanism.empty() ? assets->antiCacheMechanism : content::ProcessAntiCacheSuffix();
    // The parts are joined without a separator, so the base has to bring its own slash: "v1/"
    // gives "v1/motd/motd.json" and then the suffix.
    const auto request = std::make_shared<net::KvrWebRequestCommand>(base + messageLocation + suffix, "GET");
    co_yield request;
    if (request->Status().Failed()) co_return;
    try {
        message = net::JSON::TryDeserialize<PublishedMessage>(request->Response().Text().value_or(""));
        ChangeLocalizedText();
    } catch (const std::exception&) {
        // Without a message, a later change of language returns at once instead of drawing one
        // that failed.
        message.reset();
    }
}

void ShowSystemMessageBehaviour::ChangeLocalizedText() {
    if (!message) return;
    // Formatted before anything is shown, so a date that throws leaves the box hidden.
    const std::string date = dateText(message->Date);
    if (message->IsUrgent()) markUrgent();
    const std::string text = TextForCurrentLocale(message->MessageMap).value_or("");
    // Reached when the notice has neither the current locale nor "en_US", or when the text found
    // is empty.
    if (text.empty()) return;
    messageBox->SetActive(true);
    messageLabel->text = date + " : " + text;
}

void ShowSystemMessageBehaviour::markUrgent() const {
    urgencyContainer->SetActive(true);
    RectTransform& label = messageLabel->rectTransform();
    // Only x and the width change. Both are fixed values, not offsets, so drawing the message
    // again does not push the label further.
    label.SetLocalPosition({urgentLabelX, label.LocalPosition().y, label.LocalPosition().z});
    label.SetSize({urgentLabelWidth, label.LocalRect().Size().y});
}

}  // namespace kvr::app
