#pragma once

#include <memory>

#include "boardview/containers/container_view.h"
#include "match/entities/entities.h"
#include "playmat/monitor/piece_monitor.h"
#include "playmat/pointer/click_and_drag.h"
#include "support/playmat/playmat_test.h"

namespace kvr::testing {

/// The test scene with its board bound to a mirror: a fanned hand (entity 1) and a market (entity 2) on the table,
/// whose pieces are numbered from 10 and from 30; the market's lie side by side along x.
class PlaymatBoardTest : public PlaymatTest {
public:
    PlaymatBoardTest();

    static core::EntityID Id(int number);
    void DealBoard(int handCount = 3, int marketCount = 2);
    /// The view of a piece by its number.
    engine::Ref<boardview::UnitView> Piece(int number) const;
    /// The screen point of a piece's middle.
    engine::Vector2 ScreenPointOf(int number) const;
    /// A screen point over the bare table, away from every piece.
    engine::Vector2 BareTable() const;

    std::shared_ptr<match::SimpleEntities> mirror;
    engine::Ref<boardview::ContainerView> hand;
    engine::Ref<boardview::ContainerView> market;
    engine::Ref<playmat::WuxClickAndDrag> pointer;
    engine::Ref<playmat::BoardgamePieceMonitor> monitor;

private:
    void lay(const engine::Ref<boardview::ContainerView>& container, int first, int count);
};

}  // namespace kvr::testing
