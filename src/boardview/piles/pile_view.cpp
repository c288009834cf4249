/*
 * Places the views of a pile, either at even steps within a box or on authored slot transforms.
 * Both kinds answer GetPositionsFor with the places for a move and use LayoutViews to send each
 * view to its place through its position request. The stepped pile also runs a secondary move of
 * its own views, to open gaps before others arrive and to close up after some leave. The
 * count-dependent kind swaps its slot list by the number of children before places are read.
 */
#include "boardview/piles/pile_view.h"

#include <algorithm>

#include "boardview/moves/move_commands.h"
#include "core/logging/debug.h"
#include "core/text/format.h"

namespace kvr::boardview {

using namespace engine;

PileLayout LayOutPile(Vector3 step, Vector3 bounds, Vector3 pivot, Vector3 align, int count) {
    PileLayout layout;
    const auto n = static_cast<float>(count);
    for (int c = 0; c < 3; ++c) {
        // Steps shrink only when the pile would outgrow its box: 5 items at step 1 in bounds of 4
        // get 4 / 5 = 0.8. With bounds of 0 or more, a count of 0 keeps the step and never
        // divides, and a negative step is not shortened.
        layout.step[c] = step[c] * n > bounds[c] ? bounds[c] / n : step[c];
        // The first term shares out the room left over, the second shifts the box by its pivot. In
        // that example, align and pivot of 0.5 give (4 - 3.2) * 0.5 - 2 = -1.6, which centres the
        // pile on 0.
        layout.offset[c] = (bounds[c] - layout.step[c] * (n - 1)) * align[c] + bounds[c] * (pivot[c] - 1);
    }
    return layout;
}

void PileView::Describe(Type<PileView>& type) {
    type.Base<ContainerView>()
        .Named("wux.src.views.PileView")
        .Field("step", &PileView::step)
        .Field("bounds", &PileView::bounds)
        .Field("pivot", &PileView::pivot)
        .Field("align", &PileView::align);
}

float PileView::map(float value, float inMin, float inMax, float outMin, float outMax) {
    // An empty range would divide by zero; its one point maps to the start of the output.
    if (inMax == inMin) return outMin;
    // Not clamped: 15 from the range 0 to 10 onto 0 to 1 gives 1.5.
    return outMin + (value - inMin) * (outMax - outMin) / (inMax - inMin);
}

engine::Vector3 PileView::map(engine::Vector3 value, engine::Vector3 inMin, engine::Vector3 inMax,
                              engine::Vector3 outMin, engine::Vector3 outMax) {
    return {map(value.x, inMin.x, inMax.x, outMin.x, outMax.x), map(value.y, inMin.y, inMax.y, outMin.y, outMax.y),
            map(value.z, inMin.z, inMax.z, outMin.z, outMax.z)};
}

void PileView::GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> result) {
    // A newSize of -1 means that the move states no size, so the present count is used. Otherwise
    // the places are those of the pile as it will be after the move.
    const PileLayout places = layout(context.newSize == -1 ? ViewCount() : context.newSize);
    for (std::size_t k = 0; k < result.size() && k < context.slots.size(); ++k) {
        result[k] = {places.Place(context.slots[k]), Vector3(1), Quaternion()};
    }
}

void PileView::LayoutViews() {
    const PileLayout places = layout(ViewCount());
    // An empty entry keeps its place, so the views after it do not close the gap.
    for (int i = 0; i < ViewCount(); ++i) {
        if (views[i]) setPositionFor(*views[i], i, places.Place(i));
    }
}

void PileView::setPositionFor(UnitView& view, int /*slot*/, Vector3 position) {
    const UnitPositionPtr request = GetUnitPositionFor(view);
    if (!request) return;
    request->Position = {position, Vector3(1), Quaternion()};
    view.UpdatePosition(request);
}

MoveContextPtr PileView::secondaryMove(const std::vector<Ref<UnitView>>& units, int newSize) {
    auto secondary = std::make_shared<MoveContext>();
    // Start and destination are both this pile, which makes the two hooks below return at once for
    // such a move instead of starting another.
    secondary->start = this;
    secondary->dest = this;
    secondary->sequenceName = "SecondaryMove";
    secondary->MoveLayer = MoveLayers::SecondaryMove;
    secondary->newSize = newSize;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The index is the slot, so it must count skipped entries too. Units without an entry in
        // positionMap, such as ones still on their way here, are left out.
        if (units[i] && positionMap.contains(units[i])) secondary->AddView(static_cast<int>(i), units[i]);
    }
    return secondary->views.empty() ? nullptr : secondary;
}

// Takes the context by value, so the coroutine's frame holds its own share of it while suspended.
Routine PileView::runSecondaryMove(MoveContextPtr secondary) {
    const RoutineHandle running = ce->Execute(std::make_shared<EntitiesMovedGroupCommand>(secondary));
    co_yield running;
}

Routine PileView::OnPrepareToReceiveEntities(MoveContextPtr context) {
    if (context->start == this) co_return;
    // A copy, since the arrivals are only pencilled in to find out where the present views must
    // go.
    std::vector<Ref<UnitView>> units = views;
    for (std::size_t k = 0; k < context->views.size(); ++k) {
        const Ref<UnitView>& arriving = context->views[k];
        if (!arriving || arriving->parent == this) continue;
        const int slot = k < context->slots.size() ? context->slots[k] : -1;
        // With A, B, C here and X arriving at slot 1, B moves to slot 2 and C to 3. A missing or
        // too large slot goes to the end. Insertions follow the context's order, so a later one at
        // a lower slot pushes earlier ones up.
        const auto at = slot < 0 || slot > static_cast<int>(units.size()) ? units.end() : units.begin() + slot;
        units.insert(at, arriving);
    }
    if (const MoveContextPtr secondary = secondaryMove(units, context->newSize)) co_yield runSecondaryMove(secondary);
}

Routine PileView::OnEntitiesRemoved(MoveContextPtr context) {
    if (context->dest == this || views.empty()) co_return;
    if (const MoveContextPtr secondary = secondaryMove(views, ViewCount())) co_yield runSecondaryMove(secondary);
}

void SlottedPileView::Describe(Type<SlottedPileView>& type) {
    type.Base<ContainerView>().Named("wux.src.views.SlottedPileView").Field("slots", &SlottedPileView::slots);
}

void SlottedPileView::handleChildCount() {
    // Counts the children in the data, not the views, which may differ in number. Without data the
    // present slots stay.
    if (data) handleSlotCount(data->Children().Count());
}

core::LocalTransform SlottedPileView::slotPlacement(int slot) {
    const int count = static_cast<int>(slots.size());
    if (count == 0) return core::LocalTransform::IdentityTransform;
    if (slot < 0 || slot >= count) {
        // The exchange sets the flag as it tests it, so repeated layouts do not repeat the
        // warning.
        if (!std::exchange(reportedTooFewSlots, true)) {
            core::Debug::LogWarning(core::Format("{0}: slot {1} of {2}, the last is used", Name(), slot, count), this);
        }
        slot = count - 1;
    }
    return slots[slot] ? core::LocalTransform(*slots[slot]) : core::LocalTransform::IdentityTransform;
}

void SlottedPileView::LayoutViews() {
    // May replace the slot list, so it must run before the first slotPlacement.
    handleChildCount();
    for (int i = 0; i < ViewCount(); ++i) {
        if (!views[i]) continue;
        const UnitPositionPtr request = GetUnitPositionFor(*views[i]);
        if (!request) continue;
        request->Position = slotPlacement(i);
        views[i]->UpdatePosition(request);
    }
}

void SlottedPileView::GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> result) {
    handleChildCount();
    if (slots.size() < result.size())
        core::Debug::LogErrorFormat("{0}: {1} < {2}", Name(), slots.size(), result.size());
    for (std::size_t k = 0; k < result.size() && k < context.slots.size(); ++k) {
        result[k] = slotPlacement(context.slots[k]);
    }
}

void SlotsForCount::Describe(Type<SlotsForCount>& type) {
    type.Field("slots", &SlotsForCount::slots);
}

void CountDependentSlottedPileView::Describe(Type<CountDependentSlottedPileView>& type) {
    type.Base<SlottedPileView>()
        .Named("wux.src.views.CountDependentSlottedPileView")
        .Field("countSlotOverrides", &CountDependentSlottedPileView::countSlotOverrides);
}

void CountDependentSlottedPileView::OnCreate() {
    SlottedPileView::OnCreate();
    // handleSlotCount overwrites slots, so the authored list must be saved before that first
    // happens.
    defaultSlots = slots;
}

void CountDependentSlottedPileView::handleSlotCount(int count) {
    if (count == slotCount) return;
    slotCount = count;
    const auto setActive = [](const std::vector<Ref<Transform>>& set, bool active) {
        for (const Ref<Transform>& slot : set) {
            if (slot) slot->sceneObject().SetActive(active);
        }
    };
    // The old set goes off before the new one goes on; in the other order, a slot that belongs to
    // both would end up inactive.
    setActive(slots, false);
    slots = defaultSlots;
    for (const SlotsForCount& entry : countSlotOverrides) {
        // Only an exact number of slots matches, and the first match wins. With overrides of 2 and
        // 3 slots, a count of 3 takes the second and a count of 4 keeps the default.
        if (static_cast<int>(entry.slots.size()) == count) {
            slots = entry.slots;
            break;
        }
    }
    setActive(slots, true);
}

}  // namespace kvr::boardview
