/*
 * Shows the message of the day and marks its button while the broadcast is unseen. The button's
 * routine waits for the provider, then compares its version with the one in the preferences.
 * Opening stores the pending version and runs the command, which configures the dialog before
 * showing it.
 */
#include "app/broadcast/bundled_motd.h"

#include "app/broadcast/broadcast_content_provider.h"
#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"

namespace kvr::app {

using namespace engine;

Routine ShowBundledMOTD::execute() {
    const auto dialog = core::Finder::FindOrThrow<BundledMOTDRenderer>();
    // Without its panel the dialog still shows, in its own frame; the missing template is logged.
    dialog->Configure(templateName);
    if (const auto top = ui::DialogRenderer::Top()) {
        top->Goto(dialog);
    } else {
        // With no dialog open there is none to go on from, so this one is shown by itself.
        commands::CommandUtil::Execute(dialog->Show());
    }
    co_return;
}

void BundledMOTDButton::Describe(Type<BundledMOTDButton>& type) {
    type.Base<Component>()
        .Field("motdTemplateName", &BundledMOTDButton::motdTemplateName)
        .Field("newPip", &BundledMOTDButton::newPip)
        .Operation("OpenMOTD", &BundledMOTDButton::OpenMOTD);
}

void BundledMOTDButton::OpenMOTD() {
    if (newPip) newPip->SetActive(false);
    // The exchange empties the pending version, so a second press writes nothing.
    if (updatedMOTDVersion) Prefs::Get().CachedMOTDVersion.Set(std::exchange(updatedMOTDVersion, std::nullopt));
    commands::CommandUtil::Execute(std::make_shared<ShowBundledMOTD>(motdTemplateName));
}

Routine BundledMOTDButton::updateMarker() {
    const auto provider = core::Finder::TryFind<BroadcastContentProvider>();
    if (!newPip || !provider) co_return;
    while (!provider->Initialized()) co_yield NextFrame;

    const std::string version = provider->Version().value_or("");
    // No version, no marker.
    if (!version.empty() && version != Prefs::Get().CachedMOTDVersion.Get()) updatedMOTDVersion = version;
    newPip->SetActive(updatedMOTDVersion.has_value());
}

}  // namespace kvr::app
