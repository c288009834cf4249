#include "ui/rendering/render_requester.h"

#include "core/services/finder.h"

namespace kvr::ui {

using namespace engine;

void RenderRequester::UpdateCards(VisibilityMap& cards) {
    if (IsActiveAndEnabled()) updateCards(cards);
}

void RenderRequester::OnStart() {
    core::Finder::FindOrThrow(manager);
    manager->Register(this);
    start();
}

void RenderRequester::OnDestroy() {
    if (manager) manager->Unregister(this);
    onDestroy();
}

VisibilityConfiguration& RenderRequester::getConfig(VisibilityMap& cards, const data::DataCompositionPtr& data) const {
    if (!cards.contains(data)) cards.Add(data, manager->ConfigFactory->GetConfiguration());
    return *cards.at(data);
}

void RenderRequester::setVisibility(VisibilityMap& cards, const data::DataCompositionPtr& data,
                                    const core::GlobalTransform& pose, bool visible) const {
    VisibilityConfiguration& configuration = getConfig(cards, data);
    configuration.Transform = pose;
    configuration.Show = visible;
}

}  // namespace kvr::ui
