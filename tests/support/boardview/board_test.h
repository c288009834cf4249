#pragma once

#include <memory>
#include <optional>
#include <string>

#include "boardview/containers/container_view.h"
#include "boardview/views/view_manager.h"
#include "match/entities/entities_provider.h"
#include "support/match/match_test.h"

namespace kvr::testing {

/// The view manager that an edition would supply, reduced to counting its set-up.
class TestViewManager final : public boardview::ViewManager {
public:
    int inits = 0;

protected:
    void init() override { ++inits; }
};

/// A board: the update, pool and view managers, and a mirror whose playmat is entity 0. Unit views come from the
/// template "unit.json", a plain `UnitView` under a poolable.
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
    /// The pool's free requests.
    int FreePositions();

    engine::Ref<data::UpdateManager> updates;
    engine::Ref<ui::PoolManager> pools;
    engine::Ref<TestViewManager> views;
    engine::Ref<match::EntitiesProvider> provider;
    std::shared_ptr<match::SimpleEntities> mirror;
    data::EntityPtr playmat;

private:
    int containers = 0;
};

}  // namespace kvr::testing
