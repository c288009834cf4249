#pragma once

#include <memory>
#include <optional>
#include <string>

#include "boardview/containers/container_view.h"
#include "boardview/paths/path_animator.h"
#include "boardview/piles/pile_view.h"
#include "boardview/views/unit_view.h"
#include "boardview/views/view_manager.h"
#include "match/entities/entities_provider.h"
#include "support/match/match_test.h"

namespace kvr::testing {

/// The view manager that an edition would supply, reduced to counting its set-up.
class TestViewManager : public boardview::ViewManager {
public:
    int inits = 0;

protected:
    void init() override { ++inits; }
};

/// Carries its unit in a straight line from where it stands to the target, unblocking at a fraction of the way.
class StraightPath final : public boardview::PathAnimator {
public:
    static void Describe(engine::Type<StraightPath>& type);

    void InitWithContext(const engine::Ref<boardview::UnitView>& unitView, std::shared_ptr<ui::UnitPosition> position,
                         const core::LocalTransform& destination) override;
    /// Ends at once when `seconds` is 0.
    void Play() override;
    void OnFrame() override;

    float seconds = 0.25F;
    float unblockAt = 1;
    engine::Ref<boardview::UnitView> unit;
    std::shared_ptr<ui::UnitPosition> request;

private:
    void advance(float by);

    core::LocalTransform from;
    core::LocalTransform to;
    float elapsed = 0;
    bool playing = false;
};

/// Gives every move the same path template and stagger.
class FixedPath final : public boardview::PathProvider {
public:
    void Init() override { ++inits; }
    void AddPathToContext(boardview::MoveContext& context) override;

    engine::Ref<boardview::PathAnimator> path;
    float stagger = 0;
    int inits = 0;
};

/// A board: the update, pool and view managers, a global path group of straight paths, and a mirror whose playmat is
/// entity 0. Unit views come from the template "unit.json", a plain `UnitView` under a poolable.
class BoardTest : public MatchTest {
public:
    BoardTest();

    static core::EntityID Id(int number);
    /// Adds an entity to the mirror, under the playmat when no parent is named.
    data::EntityPtr AddEntity(int number, std::optional<int> parent = 0);
    /// A container view of that kind on an object of its own, bound to the entity.
    template <class Container = boardview::ContainerView>
    engine::Ref<Container> AddContainer(const data::EntityPtr& entity, bool registered = true) {
        const auto container = NewObject("Container" + std::to_string(++containers))->AddComponent<Container>();
        container->register_ = registered;
        container->Init(entity, nullptr);
        return container;
    }
    /// A registered pile entity with `count` cards numbered from `first`, whose unit i stands at x = i, named as a
    /// move's destination by `destinationID`.
    engine::Ref<boardview::PileView> AddPile(int number, int count, int first, const std::string& destinationID);
    engine::Ref<boardview::UnitView> Unit(int number) const;
    static float X(const engine::Ref<boardview::UnitView>& unit) { return unit->transform().LocalPosition().x; }
    /// The pool's free requests.
    int FreePositions();
    /// Steps until no path copy is left, within ten seconds.
    [[nodiscard]] bool StepUntilLanded();

    engine::Ref<data::UpdateManager> updates;
    engine::Ref<ui::PoolManager> pools;
    engine::Ref<TestViewManager> views;
    engine::Ref<match::EntitiesProvider> provider;
    engine::Ref<FixedPath> paths;
    std::shared_ptr<match::SimpleEntities> mirror;
    data::EntityPtr playmat;

private:
    int containers = 0;
};

}  // namespace kvr::testing
