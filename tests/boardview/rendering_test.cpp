/*
 * Checks how render roots turn a start and an end configuration into a place on the board, and how
 * animators and a targeted effect drive those roots. The fixture puts a renderer manager beside a
 * table that draws nothing but keeps the configurations it hands out, so a test can inspect them
 * after a collection. Root tests call UpdateConfig directly and compare transforms; animator tests
 * go through InitWithContext, Play and Step, because the unit's request is written during a frame
 * step. The projectile test joins board, manager, effect and animator, up to the signal that lets
 * the effect end.
 */
#include <gmock/gmock.h>

#include <limits>

#include "boardview/rendering/root_modules.h"
#include "boardview/rendering/targeted_effect.h"
#include "boardview/views/unit_view.h"
#include "commands/animation/animation_signal.h"
#include "content/templates/template_flavors.h"
#include "engine/base/exceptions.h"
#include "engine/drawing/camera.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;

// Writes down its own executionOrder on an update, so the list shows the sequence in which the
// root ran its modules. The list belongs to the test and is not checked for null: set `order`
// before the first update.
struct Recorder : ZindleRootModule {
    void UpdateConfig(ZindleRenderRoot&, UnitView*, ui::VisibilityConfiguration&) override {
        order->push_back(executionOrder);
    }
    std::vector<int>* order = nullptr;
};

/// Draws nothing and hands out fresh configurations.
struct Table : engine::Component, ui::IRenderProvider, ui::IConfigurationFactory {
    engine::Bounds GetBoundsForData(const data::DataCompositionPtr&, const ui::VisibilityConfiguration&) override {
        return {};
    }
    void ApplyDataToRenderers(const ui::VisibilityMap&) override {}
    void PrimeConfigurations() override { given.clear(); }
    // The list and the caller share one object, not a copy. A change made later to a collected
    // configuration therefore shows up in `given`, which the projectile test needs to see the
    // target's entry moved.
    std::shared_ptr<ui::VisibilityConfiguration> GetConfiguration() override {
        return given.emplace_back(std::make_shared<ui::VisibilityConfiguration>());
    }
    /// Those of the last collection, in the order in which they were asked for.
    std::vector<std::shared_ptr<ui::VisibilityConfiguration>> given;
};

/// Shows its entities, each at its own place.
struct Board : ui::RenderRequester {
    int Layer() const override { return layer; }
    void updateCards(ui::VisibilityMap& cards) override {
        for (const auto& [entity, pose] : shown) setVisibility(cards, entity->Composition(), pose, true);
    }
    std::vector<std::pair<data::EntityPtr, core::GlobalTransform>> shown;
    int layer = 0;
};

/// Keeps its place until the next frame step.
struct SettledUnit : UnitView {
    bool AllowPositionReinitialization() override { return false; }
};

class RenderingTest : public kvr::testing::BoardTest {
protected:
    RenderingTest() {
        table = Add<Table>();
        table->sceneObject().tag = "FastFind";
        table->sceneObject().AddComponent<ui::RendererManager>();
    }

    /// An animator over `count` roots, the first of which carries the `modules` given.
    Ref<RenderAnimator> renderAnimator(int count) {
        const auto object = NewObject("effect");
        for (int i = 0; i < count; ++i) {
            // Each new object becomes child number i, which is how the next line finds it again.
            // The animator is added last, when its children are in place.
            NewObject("root" + std::to_string(i))->transform().SetParent(object->transform());
            object->transform().Child(i).sceneObject().AddComponent<RenderRoot>();
        }
        return object->AddComponent<RenderAnimator>();
    }

    Ref<Table> table;
};

// Modules added as 192, 64, 128 must run as 64, 128, 192. Blend weights that add up to more than 1
// are scaled to a sum of 1: 0.75 and 0.75 become 0.5 and 0.5, and the module's fields hold the
// scaled values afterwards.
TEST_F(RenderingTest, ModulesRunByOrderAndBlendsPinTheRootBetweenStartAndEnd) {
    std::vector<int> order;
    const auto object = NewObject("root");
    for (const int each : {192, 64, 128}) {
        object->AddComponent<Recorder>([&](Recorder& module) {
            module.executionOrder = each;
            module.order = &order;
        });
    }
    const auto blend = object->AddComponent<TransformBlendRootModule>([](TransformBlendRootModule& module) {
        module.executionOrder = 500;
        module.positionStartBlend = 0.75F;
        module.positionEndBlend = 0.75F;
    });
    const auto root = object->AddComponent<ZindleRenderRoot>();
    // With weights that sum to 1, nothing is left for the root's own place, so the height of 5 set
    // here must vanish. Half of the start at 0 plus half of the end at x = 10 gives (5, 0, 0).
    object->transform().SetPosition({0, 5, 0});

    ui::VisibilityConfiguration configuration;
    configuration.Transform.position = {10, 0, 0};
    root->UpdateConfig(nullptr, configuration);
    EXPECT_THAT(order, ElementsAre(64, 128, 192));
    EXPECT_EQ(blend->positionStartBlend, 0.5F);
    EXPECT_EQ(blend->positionEndBlend, 0.5F);
    EXPECT_TRUE(engine::Approximately(object->transform().Position(), Vector3(5, 0, 0)));

    // A root that is there already is not moved by a new start.
    ui::VisibilityConfiguration later;
    later.Transform.position = {7, 7, 7};
    root->SetInitialConfig(later);
    EXPECT_TRUE(engine::Approximately(object->transform().Position(), Vector3(5, 0, 0)));
}

// The ratio of the two weights places the blend between start and end; what their sum lacks to 1
// goes to the animated root. No start is set, so it counts as no rotation and scale 1.
TEST_F(RenderingTest, RotationAndScaleBlendsMixStartEndAndTheAnimatedRoot) {
    const auto object = NewObject("root");
    object->AddComponent<TransformBlendRootModule>([](TransformBlendRootModule& module) {
        module.rotationStartBlend = 0.25F;
        module.rotationEndBlend = 0.5F;
        module.scaleStartBlend = 0.2F;
        module.scaleEndBlend = 0.6F;
    });
    const auto root = object->AddComponent<ZindleRenderRoot>();
    ui::VisibilityConfiguration end;
    // 0.5 / 0.75 is two thirds, so 60 of the 90 degrees; the missing 0.25 takes a quarter of that
    // back toward 0 and leaves 45.
    end.Transform.rotation = engine::AngleAxis(90, Vector3(0, 1, 0));
    // 0.6 / 0.8 is three quarters of the way from 1 to 3, so 2.5; the missing 0.2 pulls that
    // toward 1 by 0.3 and leaves 2.2.
    end.Transform.scale = Vector3(3);
    root->UpdateConfig(nullptr, end);
    // Two thirds of the way from the start's rotation to the end's, then a quarter back toward the animated root's.
    EXPECT_TRUE(engine::Approximately(object->transform().Rotation(), engine::AngleAxis(45, Vector3(0, 1, 0))));
    // Three quarters of the way from the start's scale to the end's, then a fifth back toward the animated root's.
    EXPECT_TRUE(engine::Approximately(object->transform().LossyScale(), Vector3(2.2F)));
}

TEST_F(RenderingTest, AStretchedAnimationFitsItsArcToTheRealStartAndTarget) {
    // Authored from the origin to (10, 0, 0), the animation stands half way, 2 up and 1 aside; the real move is twice
    // as long and runs along z. Stretches beyond 1 count as 1.
    struct Row {
        float stretch;
        Vector3 expected;
    };
    // Turning the authored x axis onto z turns the 1 aside along z into -1 along x. Half of the
    // real 20 is z = 10 in each row. With stretch 1, height and aside double with the length, to 4
    // and -2; with 0 they keep the authored 2 and -1.
    for (const Row& row : {Row{1, {-2, 4, 10}}, Row{0, {-1, 2, 10}}, Row{3, {-2, 4, 10}}}) {
        const auto animator = NewObject("flight")->AddComponent<ZindleRenderAnimator>();
        const auto rootObject = NewObject("root");
        rootObject->transform().SetParent(animator->transform());
        const auto path = NewObject("path")->AddComponent<ZindleStaticPath>(
            [](ZindleStaticPath& path) { path.animationEndPoint = {10, 0, 0}; });
        path->transform().SetParent(animator->transform());
        const auto stretch = rootObject->AddComponent<StretchCurveRootModule>([&](StretchCurveRootModule& module) {
            module.stretchWidth = row.stretch;
            module.stretchHeight = row.stretch;
        });
        const auto root = rootObject->AddComponent<ZindleRenderRoot>();
        // The animated place is read from this path, so the test plays the animation by moving the
        // path by hand.
        root->staticPath = path;
        ui::VisibilityConfiguration start;
        start.Transform.position = {0, 0, 0};
        root->SetInitialConfig(start);
        ui::VisibilityConfiguration target;
        target.Transform.position = {0, 0, 20};

        // The path is away from the origin here, so a stretch applied before the module's late
        // start would move the root and be noticed.
        path->transform().SetPosition({5, 2, 1});
        root->UpdateConfig(nullptr, target);
        EXPECT_EQ(rootObject->transform().Position(), Vector3(0)) << "before its first late frame";
        // The path has to be back at the authored origin during the frame step, since that is when
        // the stretch takes its authored start. Left at (5, 2, 1), it would give the arc a wrong
        // beginning.
        path->transform().SetPosition({0, 0, 0});
        Step();
        EXPECT_TRUE(stretch->lateStarted);
        path->transform().SetPosition({5, 2, 1});
        root->UpdateConfig(nullptr, target);
        EXPECT_TRUE(engine::Approximately(rootObject->transform().Position(), row.expected)) << row.stretch;
    }

    const auto offsetRoot = NewObject("offset");
    offsetRoot->AddComponent<OffsetWithPathRootModule>();
    const auto path = NewObject("path")->AddComponent<ZindleStaticPath>();
    path->transform().SetParent(offsetRoot->transform());
    // The path's offset is turned by the start's rotation: (0, 3, 0) turned 90 degrees about z is
    // (-3, 0, 0), and from the start at x = 1 that leads to x = -2.
    path->transform().SetLocalPosition({0, 3, 0});
    const auto root = offsetRoot->AddComponent<ZindleRenderRoot>();
    root->staticPath = path;
    ui::VisibilityConfiguration start;
    start.Transform = {{1, 0, 0}, Vector3(1), engine::FromEuler({0, 0, 90})};
    root->SetInitialConfig(start);
    ui::VisibilityConfiguration target;
    root->UpdateConfig(nullptr, target);
    EXPECT_TRUE(engine::Approximately(offsetRoot->transform().Position(), Vector3(-2, 0, 0)));
}

TEST_F(RenderingTest, ACameraRelativeRootFloatsInFrontOfTheMainCamera) {
    const auto camera = NewObject("camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetRotation(engine::FromEuler({0, 90, 0}));
    // The module reads this object's local values as an offset in the camera's frame. The camera,
    // turned by 90 degrees, looks along x, so 2 ahead is (2, 0, 0), and its height of 10 makes
    // that (2, 10, 0). The root's scale comes from here too, its rotation from the camera.
    const auto relative = NewObject("relative");
    relative->transform().SetLocalPosition({0, 0, 2});
    relative->transform().SetLocalScale(Vector3(3));
    const auto object = NewObject("root");
    const auto module = object->AddComponent<CameraRelativePositionRootModule>(
        [&](CameraRelativePositionRootModule& module) { module.relativePosition = relative->transform(); });
    const auto root = object->AddComponent<ZindleRenderRoot>();
    ui::VisibilityConfiguration configuration;
    root->UpdateConfig(nullptr, configuration);
    // The test sets no cameraTransform: the module has to find the camera tagged MainCamera by
    // itself.
    EXPECT_EQ(module->cameraTransform.Get(), &camera->transform());
    EXPECT_TRUE(engine::Approximately(object->transform().Position(), Vector3(2, 10, 0)));
    EXPECT_TRUE(engine::Approximately(object->transform().Rotation(), engine::FromEuler({0, 90, 0})));
    EXPECT_EQ(object->transform().LocalScale(), Vector3(3));
}

TEST_F(RenderingTest, AModuleWithoutWhatItsStepReadsFails) {
    const auto object = NewObject("root");
    object->AddComponent<OffsetWithPathRootModule>();
    const auto root = object->AddComponent<ZindleRenderRoot>();
    ui::VisibilityConfiguration configuration;
    EXPECT_THROW(root->UpdateConfig(nullptr, configuration), engine::MissingReference) << "no static path";

    // With a main camera in place, the relative position is what the next module lacks.
    const auto camera = NewObject("camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    const auto floating = NewObject("floating");
    floating->AddComponent<CameraRelativePositionRootModule>();
    EXPECT_THROW(floating->AddComponent<ZindleRenderRoot>()->UpdateConfig(nullptr, configuration),
                 engine::MissingReference)
        << "no relative position";

    // Under no animator, a stretch takes its authored start once, and fails at that.
    const auto stretch = NewObject("stretch")->AddComponent<StretchCurveRootModule>();
    // Inside a frame step the failure is logged, where a direct UpdateConfig throws. Two steps
    // with a single logged error show that the late start is not tried again, and lateStarted
    // stays false.
    Step(2);
    EXPECT_EQ(kvr::testing::Logged::Take("A reference that is needed has not been set."), 1);
    EXPECT_FALSE(stretch->lateStarted);
}

TEST_F(RenderingTest, AnAnimatorPlacesItsUnitEachFrameUntilItsAnimationCompletes) {
    const auto unit = NewObject("unit")->AddComponent<SettledUnit>();
    unit->Init(AddEntity(1), nullptr);
    const auto table = NewObject("table");
    table->transform().SetPosition({0, 0, 2});
    // With parentToDestination the request hangs under the table and its position is local to it:
    // (8, 0, 0) there is (8, 0, 2) in the world, as the table stands at z = 2.
    const auto animator = NewObject("flight")->AddComponent<ZindleRenderAnimator>(
        [](ZindleRenderAnimator& animator) { animator.parentToDestination = true; });
    animator->sceneObject().AddComponent<ZindleRenderRoot>();
    const auto request = pools->Positions().Get();
    // Hidden where it starts, the unit stays hidden on the way.
    request->Init(animator.Get(), core::LocalTransform::IdentityTransform, table->transform(), MoveLayers::Moving,
                  false);
    unit->AddPosition(request);
    int unblocks = 0;
    int completions = 0;
    animator->OnUnblock = [&] { ++unblocks; };
    animator->OnComplete = [&] { ++completions; };

    animator->InitWithContext(unit, request, core::LocalTransform({8, 0, 0}, Vector3(1), {}));
    animator->Play();
    // Play alone has not touched the request; its parent and position are written in the step that
    // follows.
    EXPECT_EQ(request->Position.position, Vector3(0));
    Step();
    EXPECT_EQ(request->Parent, engine::Ref<engine::Transform>(&table->transform()));
    EXPECT_TRUE(engine::Approximately(request->Position.position, Vector3(8, 0, 0)));
    EXPECT_TRUE(engine::Approximately(unit->transform().Position(), Vector3(8, 0, 2)));
    EXPECT_FALSE(request->Show);

    animator->Event_Unblock();
    animator->Event_Unblock();
    animator->Event_Complete();
    EXPECT_EQ((std::array{unblocks, completions}), (std::array{1, 1}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->unitPosition, nullptr);
    // If the animator still held the request after completion, the next step would overwrite this
    // value with the animated place.
    request->Position.position = {1, 2, 3};
    Step();
    EXPECT_EQ(request->Position.position, Vector3(1, 2, 3));
}

// Here parentToDestination keeps its default. The unit still has to reach (8, 0, 2) in the world,
// but the request is local to the root at (3, 0, 0), so it holds the difference, (5, 0, 2).
TEST_F(RenderingTest, ByDefaultTheRequestHangsUnderTheRenderRoot) {
    const auto unit = NewObject("unit")->AddComponent<UnitView>();
    unit->Init(AddEntity(1), nullptr);
    const auto table = NewObject("table");
    table->transform().SetPosition({0, 0, 2});
    const auto animator = NewObject("flight")->AddComponent<ZindleRenderAnimator>();
    animator->transform().SetPosition({3, 0, 0});
    const auto root = animator->sceneObject().AddComponent<ZindleRenderRoot>();
    const auto request = pools->Positions().Get();
    request->Init(animator.Get(), core::LocalTransform::IdentityTransform, table->transform(), MoveLayers::Moving,
                  true);
    unit->AddPosition(request);
    animator->InitWithContext(unit, request, core::LocalTransform({8, 0, 0}, Vector3(1), {}));
    animator->Play();
    Step();
    EXPECT_EQ(request->Parent, engine::Ref<engine::Transform>(&root->Transform()));
    EXPECT_TRUE(engine::Approximately(request->Position.position, Vector3(5, 0, 2)));
    EXPECT_TRUE(engine::Approximately(unit->transform().Position(), Vector3(8, 0, 2)));
}

// Initialize pairs roots with objects by index, so `second` starts root 1 at x = 2. The third root
// has no object and keeps a default start at 0. An object that has no entry among the starts makes
// Initialize throw.
TEST_F(RenderingTest, ARenderAnimatorStartsAsManyRootsAsItHasObjects) {
    const auto animator = renderAnimator(3);
    Step();
    const auto first = data::DataComposition::Create();
    const auto second = data::DataComposition::Create();
    ui::VisibilityMap starts;
    for (const auto& [object, x] : {std::pair{first, 1.0F}, std::pair{second, 2.0F}}) {
        auto start = std::make_shared<ui::VisibilityConfiguration>();
        start->Transform.position = {x, 0, 0};
        starts.Add(object, start);
    }
    animator->Initialize(starts, {first, second});
    ASSERT_EQ(animator->Roots().size(), 3U);
    EXPECT_EQ(animator->Roots()[1]->InitialConfig().Transform.position.x, 2);
    EXPECT_EQ(animator->Roots()[2]->InitialConfig().Transform.position.x, 0);

    try {
        animator->Initialize(starts, {data::DataComposition::Create()});
        ADD_FAILURE() << "an object without a start was taken";
    } catch (const engine::ArgumentException& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("No initital config found for entity: "));
    }
}

// Supplies the context, the animator and the entity lookup that the targeted effect asks of its
// subclass. `applied` counts the calls of ApplyContext, so the test can see that one run applies
// the context once.
class Projectile : public TargetedEffectOf<content::TemplateFlavorContext, content::TemplateFlavorsMetaData> {
public:
    Projectile(core::EntityID source, core::EntityID target, Ref<RenderAnimator> animator,
               std::vector<data::EntityPtr> entities)
        : TargetedEffectOf(source, target, content::TemplateFlavorContext()),
          animator(std::move(animator)),
          entities(std::move(entities)) {}

    int applied = 0;

protected:
    content::TemplateFlavorContext ApplyContext(const content::TemplateFlavorContext& given) override {
        ++applied;
        return given.WithFlavors({"fire"});
    }
    Ref<RenderAnimator> GetAnimator() override { return animator; }
    // Gives null for an id that is not in the list, which is how the test provokes the complaints
    // about a missing source or target.
    data::EntityPtr GetEntity(const core::EntityID& id) override {
        for (const auto& entity : entities) {
            if (entity->EntityID == id) return entity;
        }
        return nullptr;
    }

private:
    Ref<RenderAnimator> animator;
    std::vector<data::EntityPtr> entities;
};

TEST_F(RenderingTest, AProjectileFliesFromWhereTheSourceIsDrawnUntilItsAnimationUnblocks) {
    const auto source = AddEntity(1);
    const auto target = AddEntity(2);
    const auto board = Add<Board>();
    const core::GlobalTransform from({1, 0, 0}, Vector3(2), engine::AngleAxis(90, Vector3(0, 1, 0)));
    const core::GlobalTransform to({9, 0, 0}, Vector3(1), {});
    board->shown = {{source, from}, {target, to}};
    // The effect asks for every layer, the topmost too.
    board->layer = std::numeric_limits<int>::max();
    const auto animator = renderAnimator(1);
    Step();

    const auto effect =
        std::make_shared<Projectile>(source->EntityID, target->EntityID, animator, std::vector{source, target});
    // Start takes the effect as far as its first wait: the context is applied and the animator has
    // its start without a frame step in between.
    const auto running = Start(effect);
    EXPECT_EQ(effect->applied, 1);
    EXPECT_EQ(effect->Context().ToString(), content::TemplateFlavorContext({"fire"}).ToString());
    ASSERT_THAT(animator->Compositions(), ElementsAre(target->Composition()));
    EXPECT_EQ(animator->Roots()[0]->InitialConfig().Transform, from);
    EXPECT_TRUE(animator->Roots()[0]->InitialConfig().Show);
    // The target's own entry in the manager's answer is the one moved: the source's is as it was collected.
    ASSERT_EQ(table->given.size(), 2U);
    EXPECT_EQ(table->given[0]->Transform, from);
    // Collected at `to`, with x = 9, and then changed in place to the source's transform, so that
    // the target's picture sets out from where the source is drawn.
    EXPECT_EQ(table->given[1]->Transform, from);
    // Frames alone do not end the effect. It waits for the Unblock signal and has ended after the
    // next step.
    Step(2);
    EXPECT_FALSE(effect->HasEnded());
    animator->GetComponent<commands::AnimationSignal>()->RaiseSignal("Unblock");
    Step();
    EXPECT_TRUE(effect->HasEnded());

    struct Row {
        core::EntityID from, to;
        const char* complaint;
    };
    // Id 7 belongs to no entity in the list. Whichever end is missing, the effect finishes within
    // Start and logs one complaint.
    for (const Row& row : {Row{Id(7), target->EntityID, "from nowhere"}, Row{source->EntityID, Id(7), "to nowhere"}}) {
        const auto astray = std::make_shared<Projectile>(row.from, row.to, animator, std::vector{source, target});
        (void)Start(astray);
        EXPECT_TRUE(astray->HasEnded());
        EXPECT_EQ(kvr::testing::Logged::Take(row.complaint), 1) << row.complaint;
    }
}

}  // namespace
}  // namespace kvr::boardview
