#include "app/broadcast/bundled_motd.h"

#include "app/broadcast/broadcast_content_provider.h"
#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"

namespace kvr::app {

using namespace engine;

Routine ShowBundledMOTD::execute() {
    const auto dialog = core::Finder::FindOrThrow<BundledMOTDRenderer>();
    // A dialog that has neither a panel nor a frame of its own would leave an empty screen with no way back.
    if (!dialog->Configure(templateName) && !dialog->animator) co_return;
    ui::DialogRenderer::Top()->Goto(dialog);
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
    if (updatedMOTDVersion) Prefs::Get().CachedMOTDVersion.Set(std::exchange(updatedMOTDVersion, std::nullopt));
    commands::CommandUtil::Execute(std::make_shared<ShowBundledMOTD>(motdTemplateName));
}

Routine BundledMOTDButton::updateMarker() {
    const auto provider = core::Finder::TryFind<BroadcastContentProvider>();
    if (!newPip || !provider) co_return;
    while (!provider->Initialized()) co_yield NextFrame;

    const std::string version = provider->Version().value_or("");
    if (!version.empty() && version != Prefs::Get().CachedMOTDVersion.Get()) updatedMOTDVersion = version;
    newPip->SetActive(updatedMOTDVersion.has_value());
}

}  // namespace kvr::app
