#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/views/entity_view.h"

namespace kvr::boardview {

/// The ranks of position requests; the higher one is shown.
namespace MoveLayers {
inline constexpr int None = -1;
inline constexpr int Default = 0;
inline constexpr int SecondaryMove = 1;
inline constexpr int GamepadMovement = 2;
inline constexpr int Moving = 3;
inline constexpr int ClickAndDrag = 4;
inline constexpr int Gryt = 5;
inline constexpr int Hidden = 6;
}  // namespace MoveLayers

class UnitView;
using UnitPositionPtr = std::shared_ptr<ui::UnitPosition>;
using OnPositionRequestedEvent = engine::Event<engine::Ref<UnitView>, UnitPositionPtr>;

/// The view of a movable piece. Whoever wants it somewhere files a position request; it shows the request of the
/// highest move layer, the earliest filed winning a tie, and moves to it in the next pass (wux.src.views.UnitView).
class UnitView : public EntityView {
public:
    static void Describe(engine::Type<UnitView>& type);

    /// Also files the view's own base request on its first binding.
    void Init(data::EntityPtr entity, engine::Ref<EntityView> parentView) override;
    void OnDespawn(engine::Ref<ui::PoolableItem> item) override;
    /// Applies the current request.
    void DirtyUpdate() override;

    /// Filing a request twice does nothing.
    void AddPosition(const UnitPositionPtr& request);
    /// Raises `OnPositionRemoved` even for a request that is not filed.
    void RemovePosition(const UnitPositionPtr& request);
    /// Removes the first request of that very requester and gives it back to the pool.
    void RemovePositionForRequester(const engine::AnyRef& requester);
    /// A requester calls it after changing its request; the view moves in this pass or the next when it is shown.
    void UpdatePosition(const UnitPositionPtr& request);
    /// Leaves its container, then despawns.
    void UnparentAndDespawn();
    std::string GetPositionInfo() const;

    /// Read by the render animator.
    virtual bool AllowPositionReinitialization() { return true; }

    const std::vector<UnitPositionPtr>& Positions() const { return positions; }
    const UnitPositionPtr& CurrentPosition() const { return currentPosition; }
    bool HasPosition(const UnitPositionPtr& request) const;

    OnPositionRequestedEvent OnPositionRequested;
    OnPositionRequestedEvent OnPositionRemoved;

private:
    void chooseCurrent();
    ui::PoolManager::PositionPool* positionPool();

    std::vector<UnitPositionPtr> positions;
    UnitPositionPtr up;
    UnitPositionPtr currentPosition;
};

}  // namespace kvr::boardview
