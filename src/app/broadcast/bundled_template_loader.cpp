/*
 * Waits for the broadcast provider, then puts a copy of one named template into a container. The
 * status moves from `Uninitalized` through `Loading` to `Loaded` or `FailedToLoad` and stays
 * there, so a failure is not tried again.
 */
#include "app/broadcast/bundled_template_loader.h"

#include "app/broadcast/broadcast_content_provider.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/scene/instantiate.h"

namespace kvr::app {

using namespace engine;

void BundledTemplateLoader::Describe(Type<BundledTemplateLoader>& type) {
    type.Base<Component>()
        .Field("bundleTemplateName", &BundledTemplateLoader::bundleTemplateName)
        .Field("templateContainer", &BundledTemplateLoader::templateContainer);
}

void BundledTemplateLoader::OnStart() {
    if (!templateContainer) templateContainer = transform();
    StartRoutine(load());
}

Routine BundledTemplateLoader::load() {
    // A second run of the routine ends here and makes no second copy.
    if (loadingStatus != LoadingBundleStatus::Uninitalized) co_return;
    loadingStatus = LoadingBundleStatus::Loading;
    const auto provider = core::Finder::FindOrThrow<BroadcastContentProvider>();
    while (!provider->Initialized()) co_yield NextFrame;

    const auto panel = provider->LoadTemplate(bundleTemplateName);
    // Set before the copy is made, so `Loaded` alone does not promise that `Instance()` is filled
    // yet.
    loadingStatus = panel ? LoadingBundleStatus::Loaded : LoadingBundleStatus::FailedToLoad;
    if (panel) {
        instance = Instantiate(panel, templateContainer);
    } else {
        Log::Error("The broadcast content has no template \"" + bundleTemplateName + "\".", this);
    }
}

}  // namespace kvr::app
