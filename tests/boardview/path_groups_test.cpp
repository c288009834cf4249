/*
 * Checks how a move gets its path: a group tries keys made of the move's sequence name, the
 * destination's id and the group's suffix, then its default path, and at last the group held by
 * the view manager. The fixture offers a destination named Hand and no global group, and its
 * helpers reduce a look-up to the name of the path it found. The last test plays a whole move of
 * two cards between piles.
 */
#include <gmock/gmock.h>

#include "boardview/effects/fx_unit.h"
#include "boardview/moves/move_commands.h"
#include "boardview/paths/path_groups.h"
#include "boardview/paths/path_zindle.h"
#include "boardview/piles/pile_view.h"
#include "engine/assets/scenes.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using engine::Ref;
using ::testing::HasSubstr;

class PathGroupsTest : public kvr::testing::BoardTest {
protected:
    PathGroupsTest() {
        hand = AddContainer(AddEntity(1));
        hand->destinationID = "Hand";
        // A move that finds nothing shows as a move without a path.
        views->pathGroup = nullptr;
    }

    /// A path template named for the key that chose it.
    Ref<PathAnimator> pathFor(const std::string& name) { return NewObject(name)->AddComponent<PathZindle>(); }

    // Without a pathName the template is named after sequence and destination joined, which is
    // also its key in the group.
    UnitPath entry(const std::string& sequence, const std::string& destination, const std::string& pathName = "") {
        UnitPath path;
        path.sequenceName = sequence;
        path.destinationID = destination;
        path.path = pathFor(pathName.empty() ? sequence + destination : pathName);
        return path;
    }

    /// The name of the path that the group gives a move of that sequence into the hand, or "" for none.
    std::string chosen(UnitPathGroup& group, const std::string& sequence = "Draw") {
        // A new context for each call carries no path over from an earlier look-up, so an empty
        // name means that this one found nothing.
        MoveContext context({}, {}, nullptr, hand);
        context.sequenceName = sequence;
        group.AddPathToContext(context);
        return context.Path ? context.Path->Name() : "";
    }

    Ref<ContainerView> hand;
};

TEST_F(PathGroupsTest, KeysAreTriedFromTheMostSpecificToTheGlobalGroup) {
    const auto global = Add<UnitPathGroup>();
    global->paths = {entry("Draw", "", "global")};
    global->Init();
    views->pathGroup = global;

    struct Row {
        std::vector<std::string> keys;
        std::string suffix;
        bool withDefault;
        std::string expected;
    };
    const std::vector<std::string> all{"DrawHand_p2", "DrawHand", "Draw_p2", "Draw", "Hand"};
    // The first five rows drop one more key from the front each time, so the next key in order
    // wins. In the sixth the group has no suffix, so the two suffixed keys are not asked for and
    // the draw goes on to the global group. The last two show that a default path answers before
    // the global group does.
    for (const Row& row : {
             Row{all, "_p2", false, "DrawHand_p2"},
             Row{{"DrawHand", "Draw_p2", "Draw", "Hand"}, "_p2", false, "DrawHand"},
             Row{{"Draw_p2", "Draw", "Hand"}, "_p2", false, "Draw_p2"},
             Row{{"Draw", "Hand"}, "_p2", false, "Draw"},
             Row{{"Hand"}, "_p2", false, "Hand"},
             Row{{"DrawHand_p2", "Draw_p2"}, "", false, "global"},
             Row{{}, "_p2", true, "default"},
             Row{{}, "_p2", false, "global"},
         }) {
        const auto group = NewObject("group")->AddComponent<UnitPathGroup>();
        group->suffix = row.suffix;
        // Each key is made of a sequence name and a destination; which of the two holds the suffix does not matter.
        for (const std::string& key : row.keys) {
            if (key.starts_with("Draw")) group->paths.push_back(entry(key, "", key));
            if (key == "Hand") group->paths.push_back(entry("", "Hand"));
        }
        if (row.withDefault) group->defaultPath.path = pathFor("default");
        group->Init();
        EXPECT_EQ(chosen(*group), row.expected) << row.expected << " with suffix '" << row.suffix << "'";
    }

    // The global group, reached again from itself, ends the search without a path.
    EXPECT_EQ(chosen(*global, "Play"), "");
}

TEST_F(PathGroupsTest, TheLaterEntryOfAKeyAndTheFirstOverrideWin) {
    const auto group = NewObject("group")->AddComponent<ContextualUnitPathGroup>();
    // The first two entries share the key DrawHand; the third is reached by this move only if an
    // override redirects it to DrawHandFaceUp.
    group->paths = {entry("Draw", "Hand", "first"), entry("Draw", "Hand", "second"), entry("DrawHand", "FaceUp")};
    // Only the second override counts: the first names a key this move does not have, and the
    // third would send DrawHand to a key without an entry, so DrawHandFaceUp as the result shows
    // that the search stopped at the second.
    for (const auto& [from, to] :
         {std::pair{"Play", "Draw"}, std::pair{"DrawHand", "DrawHandFaceUp"}, std::pair{"DrawHand", "nowhere"}}) {
        const auto override_ = group->sceneObject().AddComponent<UnitPathGroupOverride>();
        override_->keysToOverride = {{from, to}};
        group->overrides.push_back(override_);
    }
    // An empty slot in the list has to be passed over and must not end the search.
    group->overrides.insert(group->overrides.begin(), nullptr);
    group->Init();
    EXPECT_EQ(chosen(*group), "DrawHandFaceUp");
    // Overrides are consulted for each move, unlike the entries, which Init has already put into
    // the map. Without them DrawHand gives the later of its two entries.
    group->overrides.clear();
    EXPECT_EQ(chosen(*group), "second");
    // Keys compare exactly.
    EXPECT_EQ(chosen(*group, "draw"), "");
}

TEST_F(PathGroupsTest, InitNeedsTheViewManagerAndTheDefaultPathIsReadWhenItIsUsed) {
    const auto group = NewObject("group")->AddComponent<UnitPathGroup>();
    // Init runs while the list of entries is still empty, so the entry added next stays unknown to
    // the group, and with no default and no global group the move gets no path.
    group->Init();
    // The map is filled once; the default path is read as each move asks.
    group->paths.push_back(entry("Draw", "Hand"));
    EXPECT_EQ(chosen(*group), "");
    group->defaultPath.path = pathFor("late");
    group->defaultPath.stagger = 0.25F;
    MoveContext context({}, {}, nullptr, hand);
    group->AddPathToContext(context);
    ASSERT_TRUE(context.Path);
    EXPECT_EQ(context.Path->Name(), "late");
    EXPECT_EQ(context.GetStagger(), 0.25F);
    group->defaultPath.path = pathFor("later");
    EXPECT_EQ(chosen(*group), "later");

    views->sceneObject().SetActive(false);
    const auto lost = NewObject("lost")->AddComponent<UnitPathGroup>();
    EXPECT_THROW(
        {
            try {
                lost->Init();
            } catch (const engine::InvalidOperationException& error) {
                // The message is checked here and the exception thrown on, so that the outer macro
                // still sees its type.
                EXPECT_THAT(error.what(), HasSubstr("Could not find ViewManager"));
                throw;
            }
        },
        engine::InvalidOperationException);
    views->sceneObject().SetActive(true);
}

TEST_F(PathGroupsTest, AGroupFromSceneDataGivesEachUnitItsOwnStagger) {
    WriteAsset("paths/arc.json", R"({"name": "arc", "PathZindle": {"waypoints": [{"velocity": 10}]}})");
    const auto group = Build(R"({"UnitPathGroup": {"paths": [
        {"sequenceName": "Draw", "destinationID": "Hand", "path": "@paths/arc",
         "useRandomStagger": true, "minStagger": 0.1, "maxStagger": 0.2},
        {"sequenceName": "Deal", "path": "@paths/arc", "stagger": 0.5}]}})")
                           ->GetComponent<UnitPathGroup>();
    group->Init();
    ASSERT_EQ(group->paths.size(), 2U);
    EXPECT_THAT(group->paths[0].ToString(), HasSubstr("[UnitPath DrawHand, path:arc"));
    EXPECT_EQ(UnitPath().ToString(), "[UnitPath , path:]");

    MoveContext context({}, {}, nullptr, hand);
    context.sequenceName = "Draw";
    group->AddPathToContext(context);
    ASSERT_TRUE(context.Path);
    EXPECT_EQ(context.Path->Name(), "arc");
    EXPECT_TRUE(context.HasStagger());
    // Five reads of one context must give more than one value, which shows that a random stagger
    // is drawn anew for each unit and not once for the move.
    std::set<float> staggers;
    for (int unit = 0; unit < 5; ++unit) {
        const float stagger = context.GetStagger();
        EXPECT_GE(stagger, 0.1F);
        EXPECT_LE(stagger, 0.2F);
        staggers.insert(stagger);
    }
    EXPECT_GT(staggers.size(), 1U);

    // The same context is used again, so the fixed stagger has to replace the random one: 0.5 lies
    // outside the range from 0.1 to 0.2.
    context.sequenceName = "Deal";
    group->AddPathToContext(context);
    EXPECT_EQ(context.GetStagger(), 0.5F);
    const UnitPath borrowed = UnitPath::PathAndStaggerOf(group->paths[1]);
    EXPECT_EQ((std::pair{borrowed.GetKey(), borrowed.stagger}), (std::pair{std::string(), 0.5F}));
    EXPECT_EQ(borrowed.path, group->paths[1].path);
}

TEST_F(PathGroupsTest, AGroupMoveTravelsThePathThatTheStartsGroupChoseAndItsEffectsRideAlong) {
    WriteAsset("fx/spark.json", R"({"name": "Spark", "PoolableItem": {}, "FXUnit": {}})");
    // The second waypoint has full weight, which lays it on the target, and its reached event
    // calls the effect spawner that sits beside the path.
    WriteAsset("paths/arc.json", R"({"name": "arc", "PathZindle": {"presampledPath": true, "waypoints": [
            {"velocity": 20, "outTangent": [0, 1, 0]},
            {"position": [0, 0, 1], "weight": [1, 1, 1], "velocity": 20, "inTangent": [0, 1, 0],
             "reached": {"call": "OnWaypointReached", "on": "."}}]},
        "SpawnEffectZindle": {"fxTemplate": "@fx/spark"}})");
    // Counted before either pile exists and compared after both are reset: a position request that
    // was not given back to the pool would make the numbers differ.
    const int free = FreePositions();
    const auto pile = [&](int number, std::vector<int> cards, const std::string& group) {
        const auto entity = AddEntity(number);
        for (const int card : cards) AddEntity(card, number);
        const auto object = Build(group.empty() ? "{}" : group);
        object->SetActive(false);
        const auto view = object->AddComponent<PileView>([&](PileView& pile) {
            // With a step of one and no alignment offset a card's slot number is its x position,
            // which the checks at the end rely on.
            pile.step = {1, 0, 0};
            pile.bounds = {100, 1, 1};
            pile.align = engine::Vector3(0);
            pile.destinationID = "Pile" + std::to_string(number);
            pile.register_ = true;
        });
        object->SetActive(true);
        view->Init(entity, nullptr);
        return view;
    };
    const auto from = pile(2, {20, 21}, R"({"UnitPathGroup": {"paths": [{"sequenceName": "Deal",
        "destinationID": "Pile3", "path": "@paths/arc", "stagger": 0.1}]}})");
    // The destination's own card makes room along the global path.
    views->pathGroup = paths;
    const auto to = pile(3, {30}, "");

    auto context = std::make_shared<MoveContext>();
    context->start = from;
    context->dest = to;
    context->sequenceName = "Deal";
    context->newSize = to->ViewCount();
    const auto move = std::make_shared<EntitiesMovedGroupCommand>(context);
    std::vector<Ref<UnitView>> moved;
    // The card's entity joins the destination first, as its index there is the slot handed to the
    // move: card 30 holds 0, so 20 gets 1 and 21 gets 2.
    for (const int card : {20, 21}) {
        const data::EntityPtr entity = (*mirror)[Id(card)];
        to->data->AddChild(entity);
        moved.push_back(views->ViewFor(Id(card)).As<UnitView>());
        move->AddView(to->data->Children().IndexOf(entity), moved.back());
    }
    executor->Execute(move);
    ASSERT_TRUE(StepUntil([&] { return move->HasEnded() && ViewManager::IsStill(); }, 5));
    ASSERT_TRUE(context->Path);
    EXPECT_EQ(context->Path->Name(), "arc");
    for (int slot = 1; slot <= 2; ++slot) {
        const Ref<UnitView>& unit = moved[slot - 1];
        EXPECT_EQ(&unit->transform().Parent()->sceneObject(), &to->sceneObject());
        EXPECT_TRUE(engine::Approximately(unit->transform().LocalPosition(), engine::Vector3(slot, 0, 0)));
        EXPECT_EQ(unit->sceneObject().GetComponentsInChildren<FXUnit>().size(), 1U) << "one spark at the last waypoint";
    }
    EXPECT_TRUE(engine::Scenes::FindComponents<PathZindle>().size() <= 1U) << "only the template may stay";
    to->Reset();
    from->Reset();
    EXPECT_EQ(FreePositions(), free);
}

}  // namespace
}  // namespace kvr::boardview
