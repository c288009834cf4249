#pragma once

#include <optional>
#include <vector>

#include "boardview/containers/container_view.h"
#include "playmat/views/fan_layout.h"

namespace kvr::playmat {

/// A hand of cards fanned on an arc, each turned a little further and lying a little in front of the one before. The
/// cards already in the hand slide in one group move to open a gap for arrivals and to close the gaps of departures.
class FanView : public boardview::ContainerView {
public:
    static void Describe(engine::Type<FanView>& type);

    engine::Routine OnPrepareToReceiveEntities(boardview::MoveContextPtr context) override;
    void GetPositionsFor(const boardview::MoveContext& context, std::span<core::LocalTransform> retVal) override;
    engine::Routine OnEntitiesRemoved(boardview::MoveContextPtr context) override;
    void LayoutViews() override;

    float unitSpacing = 1;
    float maxArea = 15;
    float zSpacing = 0.05F;
    float positionRadius = 10;
    float rotationRadius = 10;
    float rotationSpacing = 1;

protected:
    FanLayout fan() const { return {unitSpacing, maxArea, zSpacing, positionRadius, rotationRadius, rotationSpacing}; }
    void setPositionFor(boardview::UnitView& view, const core::LocalTransform& transform);

private:
    /// The move of its own cards to their places in `cards`, which may hold gaps; none when it holds none of them.
    boardview::MoveContextPtr secondaryMove(const std::vector<engine::Ref<boardview::UnitView>>& cards, int newSize);
    engine::Routine runSecondaryMove(boardview::MoveContextPtr secondary);
};

}  // namespace kvr::playmat
