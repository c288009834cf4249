/*
 * Arbitrates between position requests and applies the winner to the transform. Adding or removing
 * a request picks the winner anew and marks the view dirty if it changed; `DirtyUpdate` later does
 * the actual move. The view's own request, made on the first `Init`, lies at the bottom as the
 * fallback until `OnDespawn` gives it back to the pool.
 */
#include "boardview/views/unit_view.h"

#include <algorithm>

#include "core/services/finder.h"

namespace kvr::boardview {

using namespace engine;

void UnitView::Describe(Type<UnitView>& type) {
    type.Base<EntityView>().Named("wux.src.views.UnitView");
}

ui::PoolManager::PositionPool* UnitView::positionPool() {
    if (!pm) pm = core::Finder::TryFind<ui::PoolManager>();
    return pm ? &pm->Positions() : nullptr;
}

void UnitView::Init(data::EntityPtr entity, Ref<EntityView> parentView) {
    EntityView::Init(std::move(entity), std::move(parentView));
    // A later binding keeps the base request; only a despawn drops it.
    if (up) return;
    ui::PoolManager::PositionPool* pool = positionPool();
    up = pool ? pool->Get() : std::make_shared<ui::UnitPosition>();
    // `None` is -1, so a request on `Default` (0) or higher outranks this one.
    up->Init(this, core::LocalTransform::IdentityTransform, transform().Parent(), MoveLayers::None, true);
    AddPosition(up);
}

void UnitView::OnDespawn(Ref<ui::PoolableItem> item) {
    EntityView::OnDespawn(std::move(item));
    OnPositionRequested.RemoveAll();
    if (up) {
        if (ui::PoolManager::PositionPool* pool = positionPool()) pool->Release(up);
    }
    positions.clear();
    up = nullptr;
    currentPosition = nullptr;
}

bool UnitView::HasPosition(const UnitPositionPtr& request) const {
    return std::ranges::find(positions, request) != positions.end();
}

void UnitView::AddPosition(const UnitPositionPtr& request) {
    if (!request || HasPosition(request)) return;
    positions.push_back(request);
    chooseCurrent();
    OnPositionRequested.Raise(this, request);
}

void UnitView::RemovePosition(const UnitPositionPtr& request) {
    std::erase(positions, request);
    chooseCurrent();
    OnPositionRemoved.Raise(this, request);
}

void UnitView::RemovePositionForRequester(const AnyRef& requester) {
    const auto found = std::ranges::find_if(positions, [&](const auto& each) { return each->Requester == requester; });
    if (found == positions.end()) return;
    // A copy, because `*found` lives in the vector that `RemovePosition` erases from while still
    // using its argument.
    const UnitPositionPtr request = *found;
    RemovePosition(request);
    if (ui::PoolManager::PositionPool* pool = positionPool()) pool->Release(request);
}

void UnitView::UpdatePosition(const UnitPositionPtr& request) {
    // Another request needs no pass now: its values are read once it becomes current.
    if (!request || request != currentPosition) return;
    if (!um) um = core::Finder::FindOrThrow<data::UpdateManager>();
    um->RemoveDirty(*this);
    um->MarkDirty(*this);
}

void UnitView::chooseCurrent() {
    if (positions.empty()) return;
    UnitPositionPtr chosen = positions.front();
    for (const UnitPositionPtr& each : positions) {
        // Strictly greater keeps the earliest filed on a tie: layers -1, 3, 3 give the second
        // request.
        if (each->MoveLayer > chosen->MoveLayer) chosen = each;
    }
    if (chosen == currentPosition) return;
    currentPosition = std::move(chosen);
    markDirty();
}

void UnitView::DirtyUpdate() {
    if (!currentPosition) return;
    Transform& own = transform();
    // The parent goes first, since the position applied next is local to it.
    if (own.Parent() != currentPosition->Parent) own.SetParent(currentPosition->Parent, Keep::World);
    currentPosition->Position.ApplyToTransform(own);
    SceneObject& object = sceneObject();
    if (object.ActiveSelf() != currentPosition->Show) object.SetActive(currentPosition->Show);
}

void UnitView::UnparentAndDespawn() {
    if (parent) parent->RemoveView(*this);
    poolable().Despawn();
}

std::string UnitView::GetPositionInfo() const {
    std::string info = "Current Position:\n";
    if (currentPosition) info += currentPosition->GetInfo();
    info += "\nAll Positions:";
    std::vector<UnitPositionPtr> ordered = positions;
    // Sorts a copy, as the order of `positions` decides ties. The stable sort keeps that order
    // within a layer, so the request that would win is listed first.
    std::ranges::stable_sort(ordered, [](const auto& a, const auto& b) { return a->MoveLayer > b->MoveLayer; });
    for (const UnitPositionPtr& each : ordered) info += each->GetInfo() + "\n";
    return info;
}

}  // namespace kvr::boardview
