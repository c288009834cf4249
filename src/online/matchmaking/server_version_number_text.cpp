/*
 * Asks the game service for a version once, at start, and writes it after a localized prefix on
 * the text component of the same object. The text is emptied first and filled only by a successful
 * answer, so a failed request leaves it blank.
 */
#include "online/matchmaking/server_version_number_text.h"

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/scene/component_lookup.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "net/http/web_request_command.h"
#include "online/platform/online_tls.h"

namespace kvr::online {

using namespace engine;

namespace {

// Strips quotes from the two ends only. For "1.2" with its quotes, the first other character is at
// 1 and the last at 3, so 3 - 1 + 1 = 3 characters remain. Text that is empty or nothing but
// quotes gives an empty string.
std::string withoutQuotes(std::string text) {
    const auto first = text.find_first_not_of('"');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of('"') - first + 1);
}

}  // namespace

void ServerVersionNumberText::Describe(Type<ServerVersionNumberText>& type) {
    type.Base<Component>()
        .Named("wux.src.ui.misc.ServerVersionNumberText")
        .Field("client", &ServerVersionNumberText::client)
        .Field("prefixLocaleKey", &ServerVersionNumberText::prefixLocaleKey);
}

void ServerVersionNumberText::OnStart() {
    // An object without a text component throws here, before anything is asked.
    core::SceneObjectUtil::GetComponentOrThrow<TextGraphic>(this)->text.clear();
    StartRoutine(askVersion());
}

Routine ServerVersionNumberText::askVersion() {
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        app::Prefs::Get().GameURL.Get().value_or("") + "version?client=" + client, "GET",
        OnlineTls::RequestOptions(OnlineTls::Token::With));
    co_yield request;
    const net::WebResponseData& response = request->Response();
    if (response.HasNetworkError() || response.Code < 200 || response.Code > 299) co_return;
    core::SceneObjectUtil::GetComponentOrThrow<TextGraphic>(this)->text =
        core::L::Localize(prefixLocaleKey) + " " + withoutQuotes(response.Text().value_or(""));
}

}  // namespace kvr::online
