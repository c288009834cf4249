/*
 * Shows the offer's template inside a prompt, and reports the panel's display and its more-info
 * press to analytics. The prompt's behaviour and the analytics component don't call each other:
 * the first fills the container, the second reports from its own creation and its own event.
 */
#include "companion/prompts/platform_offer.h"

#include "app/analytics/analytics_manager.h"
#include "companion/game/game_screens.h"
#include "content/localization/text_localization.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "core/text/to_text.h"
#include "engine/device/application.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;

namespace {

// The locale sent is the system's, which need not be the language the app is shown in.
void report(const std::string& event) {
    const Value::Map data{{"occurred", Time::LocalMilliseconds()},
                          {"game_id", "nectra"},
                          {"device_id", core::DeviceUniqueIdentifier::ID()},
                          {"device_type", Application::DeviceTypeName()},
                          {"client_platform", Application::PlatformName()},
                          {"locale", core::ToText(content::TextLocalization::SystemLocale())}};
    core::Finder::FindOrThrow<app::AnalyticsManager>()->logAnalyticsMessage(
        std::make_shared<net::BaseAnalyticsMessage>(event, data));
}

}  // namespace

void NectraPlaydenUpsellPromptBehavior::Describe(Type<NectraPlaydenUpsellPromptBehavior>& type) {
    type.Base<PromptBehaviour>()
        .Field("contentContainer", &NectraPlaydenUpsellPromptBehavior::contentContainer)
        .Operation("Event_Dismiss", &NectraPlaydenUpsellPromptBehavior::Event_Dismiss);
}

void NectraPlaydenUpsellPromptBehavior::OnStart() {
    // Without a template the container stays empty and `UpsellToPlayden` keeps its value, so an
    // offer that showed nothing isn't marked as made.
    if (!Prompt().Template) return;
    Instantiate(Prompt().Template, contentContainer);
    core::Finder::FindOrThrow<GameScreens>()->UpsellToPlayden = false;
}

void NectraUpsellPanelAnalytics::Describe(Type<NectraUpsellPanelAnalytics>& type) {
    type.Base<Component>().Operation("Event_MoreInfo", &NectraUpsellPanelAnalytics::Event_MoreInfo);
}

void NectraUpsellPanelAnalytics::Event_MoreInfo() {
    report("UpSellModalClicked");
}

// The display is tied to the creation of this component, so each new instance of the panel reports
// once.
void NectraUpsellPanelAnalytics::OnCreate() {
    report("UpSellModalDisplayed");
}

}  // namespace kvr::companion
