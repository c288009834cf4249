#pragma once

#include "boardview/paths/path_animator.h"
#include "boardview/views/path_provider.h"
#include "support/boardview/board_test.h"

namespace kvr::testing {

/// Gives a board what a player sees: a camera in perspective over a lit table, and pieces drawn as cards that lie on
/// it and throw a shadow. Call it before any container view is made, since it replaces the board's unit template.
void LightTheBoard(BoardTest& board);

/// An authored path that lifts a card in an arc from where it lies to its target, presampled or evaluated directly,
/// taking about `seconds`, and unblocking at `unblock` of the way. Without `lift` the card slides along the table.
engine::Ref<boardview::PathAnimator> ArcPath(BoardTest& board, bool presampled, float seconds = 0.5F, float unblock = 1,
                                             float lift = 3);

/// Slides the pieces that make room or close a gap, and flies all others along the arc.
class ArcAndSlide final : public boardview::PathProvider {
public:
    void Init() override {}
    void AddPathToContext(boardview::MoveContext& context) override;

    engine::Ref<boardview::PathAnimator> arc;
    engine::Ref<boardview::PathAnimator> slide;
};

}  // namespace kvr::testing
