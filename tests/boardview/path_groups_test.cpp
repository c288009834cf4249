#include <gmock/gmock.h>

#include "boardview/paths/path_groups.h"
#include "boardview/paths/path_zindle.h"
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

    UnitPath entry(const std::string& sequence, const std::string& destination, const std::string& pathName = "") {
        UnitPath path;
        path.sequenceName = sequence;
        path.destinationID = destination;
        path.path = pathFor(pathName.empty() ? sequence + destination : pathName);
        return path;
    }

    /// The name of the path that the group gives a move of that sequence into the hand, or "" for none.
    std::string chosen(UnitPathGroup& group, const std::string& sequence = "Draw") {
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
    group->paths = {entry("Draw", "Hand", "first"), entry("Draw", "Hand", "second"), entry("DrawHand", "FaceUp")};
    for (const auto& [from, to] :
         {std::pair{"Play", "Draw"}, std::pair{"DrawHand", "DrawHandFaceUp"}, std::pair{"DrawHand", "nowhere"}}) {
        const auto override_ = group->sceneObject().AddComponent<UnitPathGroupOverride>();
        override_->keysToOverride = {{from, to}};
        group->overrides.push_back(override_);
    }
    group->overrides.insert(group->overrides.begin(), nullptr);
    group->Init();
    EXPECT_EQ(chosen(*group), "DrawHandFaceUp");
    group->overrides.clear();
    EXPECT_EQ(chosen(*group), "second");
    // Keys compare exactly.
    EXPECT_EQ(chosen(*group, "draw"), "");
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
    std::set<float> staggers;
    for (int unit = 0; unit < 5; ++unit) {
        const float stagger = context.GetStagger();
        EXPECT_GE(stagger, 0.1F);
        EXPECT_LE(stagger, 0.2F);
        staggers.insert(stagger);
    }
    EXPECT_GT(staggers.size(), 1U);

    context.sequenceName = "Deal";
    group->AddPathToContext(context);
    EXPECT_EQ(context.GetStagger(), 0.5F);
    const UnitPath borrowed = UnitPath::PathAndStaggerOf(group->paths[1]);
    EXPECT_EQ((std::pair{borrowed.GetKey(), borrowed.stagger}), (std::pair{std::string(), 0.5F}));
    EXPECT_EQ(borrowed.path, group->paths[1].path);
}

}  // namespace
}  // namespace kvr::boardview
