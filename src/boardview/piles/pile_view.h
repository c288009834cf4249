#pragma once

#include <vector>

#include "boardview/containers/container_view.h"

namespace kvr::boardview {

/// Where the units of a pile of `count` stand: unit i at `offset` + `step` · i.
struct PileLayout {
    engine::Vector3 offset{0};
    engine::Vector3 step{0};

    engine::Vector3 Place(int slot) const { return offset + step * static_cast<float>(slot); }
};

/// Steps of `step` that shrink to fit `bounds`, and the row placed in the box by `align` and `pivot`.
PileLayout LayOutPile(engine::Vector3 step, engine::Vector3 bounds, engine::Vector3 pivot, engine::Vector3 align,
                      int count);

/// Lays its units out in even steps inside a box, and moves them to make room for arrivals and to close the gaps of
/// departures (wux.src.views.PileView).
class PileView : public ContainerView {
public:
    static void Describe(engine::Type<PileView>& type);

    engine::Routine OnPrepareToReceiveEntities(MoveContextPtr context) override;
    void GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> result) override;
    engine::Routine OnEntitiesRemoved(MoveContextPtr context) override;
    void LayoutViews() override;

    /// Remaps a value linearly from [inMin, inMax] to [outMin, outMax]; an empty input range gives `outMin`.
    static float map(float value, float inMin, float inMax, float outMin, float outMax);
    /// The same for each component.
    static engine::Vector3 map(engine::Vector3 value, engine::Vector3 inMin, engine::Vector3 inMax,
                               engine::Vector3 outMin, engine::Vector3 outMax);

    engine::Vector3 step{0};
    engine::Vector3 bounds{1};
    engine::Vector3 pivot{1};
    engine::Vector3 align{0.5F};

protected:
    void setPositionFor(UnitView& view, int slot, engine::Vector3 position);

private:
    PileLayout layout(int count) const { return LayOutPile(step, bounds, pivot, align, count); }
    /// A move of its own units to their places among `units`, or none when it holds none of them.
    MoveContextPtr secondaryMove(const std::vector<engine::Ref<UnitView>>& units, int newSize);
    engine::Routine runSecondaryMove(MoveContextPtr secondary);
};

/// The placements of fixed slot transforms under the container (wux.src.views.SlottedPileView).
class SlottedPileView : public ContainerView {
public:
    static void Describe(engine::Type<SlottedPileView>& type);

    void GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> result) override;
    void LayoutViews() override;

    std::vector<engine::Ref<engine::Transform>> slots;

protected:
    /// Told the number of the entity's children before each layout.
    virtual void handleSlotCount(int /*count*/) {}

private:
    void handleChildCount();
    /// A slot that is negative or past the last means the last; logged once for each pile.
    core::LocalTransform slotPlacement(int slot);

    bool reportedTooFewSlots = false;
};

struct SlotsForCount {
    static void Describe(engine::Type<SlotsForCount>& type);

    std::vector<engine::Ref<engine::Transform>> slots;
};

/// Uses another set of slots for each number of units that has one, hiding the others.
class CountDependentSlottedPileView final : public SlottedPileView {
public:
    static void Describe(engine::Type<CountDependentSlottedPileView>& type);

    void OnCreate() override;

    std::vector<SlotsForCount> countSlotOverrides;

protected:
    void handleSlotCount(int count) override;

private:
    std::vector<engine::Ref<engine::Transform>> defaultSlots;
    int slotCount = -1;
};

}  // namespace kvr::boardview
