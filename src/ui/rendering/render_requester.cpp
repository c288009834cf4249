/*
 * Keeps a requester registered with the manager and fills in the shared map of what to draw.
 */
#include "ui/rendering/render_requester.h"

#include "core/services/finder.h"

namespace kvr::ui {

using namespace engine;

void RenderRequester::UpdateCards(VisibilityMap& cards) {
    if (IsActiveAndEnabled()) updateCards(cards);
}

void RenderRequester::OnStart() {
    if (!register_()) core::Finder::ThrowNotFound(typeid(RendererManager));
    start();
}

void RenderRequester::OnDestroy() {
    // Empty if the component ends before it ever registered.
    if (manager) manager->Unregister(this);
    onDestroy();
}

const Ref<RendererManager>& RenderRequester::register_() {
    // Does nothing once a manager is held, so a subclass may call it early and OnStart can still
    // repeat it.
    if (!manager && core::Finder::TryFind(manager)) manager->Register(this);
    return manager;
}

VisibilityConfiguration& RenderRequester::getConfig(VisibilityMap& cards, const data::DataCompositionPtr& data) const {
    // Needs a registered manager, whose factory is asked only for data that is not in the map yet.
    if (!cards.contains(data)) cards.Add(data, manager->ConfigFactory->GetConfiguration());
    return *cards.at(data);
}

void RenderRequester::setVisibility(VisibilityMap& cards, const data::DataCompositionPtr& data,
                                    const core::GlobalTransform& pose, bool visible) const {
    VisibilityConfiguration& configuration = getConfig(cards, data);
    // Overwrites what an earlier requester set for the same data.
    configuration.Transform = pose;
    configuration.Show = visible;
}

}  // namespace kvr::ui
