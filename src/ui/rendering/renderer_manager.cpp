/*
 * Keeps the requesters sorted by layer and asks them in that order to fill one map, which goes to
 * the provider late in each frame.
 */
#include "ui/rendering/renderer_manager.h"

#include <algorithm>
#include <limits>

#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"

namespace kvr::ui {

using namespace engine;

Ref<RendererManager> RendererManager::Get() {
    return core::Finder::FindOrThrow<RendererManager>();
}

void RendererManager::Register(const Ref<IRenderRequester>& requester) {
    if (!requester) throw ArgumentNullException("requester");
    if (std::ranges::count(requesterMap, requester, &Registration::requester) > 0) {
        Log::Warning("Area registered twice!");
        return;
    }
    // Read once: a requester whose layer changes later keeps its place until it registers anew.
    const int layer = requester->Layer();
    // Goes behind its equals: with layers 0, 1, 1, 2, a new 1 lands between the last 1 and the 2.
    requesterMap.insert(std::ranges::upper_bound(requesterMap, layer, {}, &Registration::layer), {requester, layer});
}

void RendererManager::Unregister(const Ref<IRenderRequester>& requester) {
    if (!requester) throw ArgumentNullException("requester");
    std::erase_if(requesterMap, [&](const Registration& each) { return each.requester == requester; });
}

const VisibilityMap& RendererManager::GetCards(int highestLayer) {
    if (gettingCards) throw InvalidOperationException("GetCards may not be called during a getCards!");
    gettingCards = true;
    // Resets the flag even when a requester throws; otherwise every later collection would be
    // refused.
    const ScopeGuard done([this] { gettingCards = false; });

    dataToConfig.clear();
    ConfigFactory->PrimeConfigurations();
    // A requester that registers during the loop waits for the next collection.
    asked = requesterMap;
    for (const auto& [requester, layer] : asked) {
        if (requester && layer <= highestLayer) requester->UpdateCards(dataToConfig);
    }
    return dataToConfig;
}

void RendererManager::OnCreate() {
    ConfigFactory = GetComponent<IConfigurationFactory>();
    TemplateProvider = GetComponent<IRenderProvider>();
    Initialized = true;
}

void RendererManager::OnLateFrame() {
    // The highest int leaves no layer out.
    TemplateProvider->ApplyDataToRenderers(GetCards(std::numeric_limits<int>::max()));
}

}  // namespace kvr::ui
