/*
 * Writes scenes, a card and paths as JSON assets of the test, then loads them through the engine's
 * resources like authored content. The table is instantiated into the scene, whereas the card and
 * the paths are only loaded and serve as templates. `ArcAndSlide` then picks one of two such paths
 * for a move by its layer.
 */
#include "support/boardview/lit_board.h"

#include <fmt/core.h>

#include "boardview/containers/move_context.h"
#include "boardview/views/unit_view.h"
#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"

namespace kvr::testing {

using namespace engine;

void LightTheBoard(BoardTest& board) {
    // The shadow repeats the size and corner radius of the slab, so change them together or the
    // shadow no longer fits the card.
    board.WriteAsset("lit/card.json", R"({"name": "Card", "PoolableItem": {}, "UnitView": {}, "children": [
        {"name": "Face", "Transform": {"rotation": [90, 0, 0]}, "GroundShadow": {"size": [0.7, 1], "cornerRadius": 0.06},
         "MeshRenderer": {"mesh": {"type": "SlabMesh", "size": [0.7, 1, 0.03], "cornerRadius": 0.06},
                          "materials": [{"texture": "art/card_back"}, {"texture": "art/card_edge"}]}}]})");
    board.WriteAsset("lit/table.json", R"({"name": "Table", "children": [
        {"Transform": {"position": [0, 8, -6.5], "rotation": [52, 0, 0]},
         "Camera": {"fieldOfView": 35, "ambientLight": "#666", "backgroundColor": "$ink"}},
        {"Transform": {"position": [0, 7, -1]}, "Light": {"kind": "Point", "range": 22}},
        {"Transform": {"rotation": [90, 0, 0]},
         "MeshRenderer": {"mesh": {"type": "QuadMesh", "size": [14, 9], "segments": 24},
                          "material": {"color": "$lagoon"}}}]})");
    Instantiate(Resources::Load<SceneObject>("lit/table.json"));
    board.views->defaultUnit = Resources::Load<SceneObject>("lit/card.json")->GetComponent<boardview::UnitView>();
    // The pool is given the same card that is the default unit, so both must be set from one
    // template.
    board.pools->PoolDefinitions.push_back({board.views->defaultUnit->GetComponent<ui::PoolableItem>(), 0, -1});
}

Ref<boardview::PathAnimator> ArcPath(BoardTest& board, bool presampled, float seconds, float unblock, float lift) {
    // A path covers a twentieth of its speed in a second.
    const float velocity = 20 / seconds;
    // All four parameters go into the name, so paths that differ in one of them do not overwrite
    // each other's asset.
    const std::string name = fmt::format("lit/arc_{}_{}_{}_{}.json", presampled, seconds, unblock, lift);
    board.WriteAsset(name, fmt::format(R"({{"name": "Arc", "PathZindle": {{"presampledPath": {}, "unblockTime": {},
        "waypoints": [{{"velocity": {}, "outTangent": [0, {}, 0]}},
                      {{"position": [0, 0, 1], "weight": [1, 1, 1], "velocity": {}, "inTangent": [0, {}, 0]}}]}}}})",
                                       presampled, unblock, velocity, lift, velocity, lift));
    return Resources::Load<SceneObject>(name)->GetComponent<boardview::PathAnimator>();
}

void ArcAndSlide::AddPathToContext(boardview::MoveContext& context) {
    context.SetPath(context.MoveLayer == boardview::MoveLayers::SecondaryMove ? slide : arc, 0);
}

}  // namespace kvr::testing
