/*
 * Keeps the cards of a container on a fan and slides them when others come or go. Both hooks hand
 * secondaryMove a list of cards in place order and yield the group move it builds, if there is
 * one. GetPositionsFor turns the slots and size of a move into transforms, while LayoutViews
 * positions the cards directly. Each layout is built afresh from the fields, so a changed field
 * counts from the next call on.
 */
#include "playmat/views/fan_view.h"

#include "boardview/containers/move_context.h"
#include "boardview/moves/move_commands.h"
#include "commands/runners/command_executor.h"

namespace kvr::playmat {

using namespace engine;
using boardview::MoveContext;
using boardview::MoveContextPtr;
using boardview::UnitView;

void FanView::Describe(Type<FanView>& type) {
    type.Base<boardview::ContainerView>()
        .Named("wux.src.views.FanView")
        .Field("unitSpacing", &FanView::unitSpacing)
        .Field("maxArea", &FanView::maxArea)
        .Field("zSpacing", &FanView::zSpacing)
        .Field("positionRadius", &FanView::positionRadius)
        .Field("rotationRadius", &FanView::rotationRadius)
        .Field("rotationSpacing", &FanView::rotationSpacing);
}

void FanView::LayoutViews() {
    const FanLayout layout = fan();
    for (int i = 0; i < ViewCount(); ++i) {
        if (views[i]) setPositionFor(*views[i], layout.FanTransform(i, ViewCount()));
    }
}

void FanView::setPositionFor(UnitView& view, const core::LocalTransform& transform) {
    const boardview::UnitPositionPtr request = GetUnitPositionFor(view);
    if (!request) return;
    request->Position = transform;
    view.UpdatePosition(request);
}

void FanView::GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> retVal) {
    const FanLayout layout = fan();
    // A size of -1 means that the context states none, and the cards held now are counted instead.
    const int total = context.newSize == -1 ? ViewCount() : context.newSize;
    for (std::size_t k = 0; k < retVal.size() && k < context.slots.size(); ++k) {
        retVal[k] = layout.FanTransform(context.slots[k], total);
    }
}

Routine FanView::OnPrepareToReceiveEntities(MoveContextPtr context) {
    // Cards that start in this fan need no gap. The contexts from secondaryMove also start here,
    // so preparing for one of them opens no further move.
    if (context->start == this) co_return;
    std::vector<int> incoming;
    for (std::size_t k = 0; k < context->views.size(); ++k) {
        // A view without a slot gets -1, which PlanArrivals takes as the end of the hand.
        incoming.push_back(k < context->slots.size() ? context->slots[k] : -1);
    }
    // Without a stated size the arrivals are counted on top of the cards held: 4 cards and 2
    // arrivals make 6.
    const int newSize = context->newSize == -1 ? ViewCount() + static_cast<int>(incoming.size()) : context->newSize;
    std::vector<Ref<UnitView>> cards;
    for (const std::optional<std::size_t>& place : PlanArrivals(views.size(), incoming, newSize)) {
        cards.push_back(place ? views[*place] : nullptr);
    }
    if (const MoveContextPtr secondary = secondaryMove(cards, newSize)) co_yield runSecondaryMove(secondary);
}

Routine FanView::OnEntitiesRemoved(MoveContextPtr context) {
    // Past this check, the index of each card in `views` becomes its slot, which closes the gaps
    // of departures.
    if (context->dest == this || views.empty()) co_return;
    if (const MoveContextPtr secondary = secondaryMove(views, ViewCount())) co_yield runSecondaryMove(secondary);
}

MoveContextPtr FanView::secondaryMove(const std::vector<Ref<UnitView>>& cards, int newSize) {
    auto secondary = std::make_shared<MoveContext>();
    secondary->start = this;
    secondary->dest = this;
    secondary->sequenceName = "SecondaryMove";
    secondary->MoveLayer = boardview::MoveLayers::SecondaryMove;
    secondary->newSize = newSize;
    // The index in `cards` is the target slot, so gaps must stay in the list: for a, none, b the
    // cards move to slots 0 and 2. A card without an entry in `positionMap` is skipped but still
    // takes up its index.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i] && positionMap.contains(cards[i])) secondary->AddView(static_cast<int>(i), cards[i]);
    }
    return secondary->views.empty() ? nullptr : secondary;
}

Routine FanView::runSecondaryMove(MoveContextPtr secondary) {
    const RoutineHandle running = ce->Execute(std::make_shared<boardview::EntitiesMovedGroupCommand>(secondary));
    co_yield running;
}

}  // namespace kvr::playmat
